#include "tempfile.h"

#include "landing.h"
#include "tempfile_platform.h"
#include "tempfolder.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quenlo::tempfile {
namespace {

constexpr int kDeepest = 200;

bool sameFile(const struct stat &a, const struct stat &b)
{
    // Inode numbers repeat between file systems, so the device has to match too.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes one leftover, a folder with everything in it, unless a live writer holds its lock.
bool removeLeftover(int folder, const char *name)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A link, or a file this user may not read: nothing can hold either open for writing
        // under our lock, so only its name goes.
        if (errno == ELOOP || errno == EACCES)
            return ::unlinkat(folder, name, 0) == 0;
        return false;
    }
    bool removed = false;
    struct stat held {
    }, now{};
    if (::fstat(fd, &held) == 0 && (S_ISREG(held.st_mode) || S_ISDIR(held.st_mode)) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, now))
        removed = S_ISDIR(held.st_mode) ? removeHeldFolder(folder, name, fd) : ::unlinkat(folder, name, 0) == 0;
    ::close(fd);
    return removed;
}

int sweep(int folder, std::string_view of, bool below, int depth)
{
    const int listingFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listingFd < 0)
        return 0;
    DIR *listing = ::fdopendir(listingFd);
    if (!listing) {
        ::close(listingFd);
        return 0;
    }
    int removed = 0;
    std::vector<std::string> subFolders;
    while (const dirent *entry = ::readdir(listing)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (of.empty() ? isTemporary(name) : isTemporaryOf(name, of)) {
            if (removeLeftover(::dirfd(listing), name))
                ++removed;
            continue;
        }
        if (below && (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN))
            subFolders.emplace_back(name);
    }
    if (below && depth < kDeepest) {
        for (const std::string &name : subFolders) {
            const int sub = ::openat(::dirfd(listing), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
                continue; // a link, a file or unreadable: not ours to enter
            removed += sweep(sub, of, true, depth + 1);
            ::close(sub);
        }
    }
    ::closedir(listing);
    return removed;
}

} // namespace

namespace platform {

std::string_view pathSeparators()
{
    return "/";
}

int openExclusive(int folder, const std::string &temp, mode_t mode)
{
    const int fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    return fd < 0 ? -errno : holdAgainstCleanUp(fd);
}

int holdAgainstCleanUp(int fd)
{
    // Held until it lands or goes: a clean-up leaves a locked temporary alone.
    struct stat st {};
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
    if (::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        ::close(fd); // a clean-up took it before the lock: another name
        return -EEXIST;
    }
    return fd;
}

} // namespace platform

int TempFile::land(bool replace)
{
    if (m_fd < 0)
        return EBADF;
    // The lock lives on in the copy while the name changes; a failed close is a failed write.
    const int keeper = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (keeper < 0) {
        const int err = errno;
        discard();
        return err;
    }
    int err = ::close(std::exchange(m_fd, -1)) == 0 || errno == EINTR ? 0 : errno;
    if (err == 0) {
        if (replace) {
            if (::renameat(m_folder, m_name.c_str(), m_folder, m_target.c_str()) != 0)
                err = errno;
        } else {
            err = renameWithoutReplacing(m_folder, m_name.c_str(), m_target.c_str());
        }
    }
    if (err != 0)
        ::unlinkat(m_folder, m_name.c_str(), 0);
    ::close(keeper);
    m_folder = -1;
    m_name.clear();
    m_target.clear();
    return err;
}

void TempFile::discard()
{
    if (m_fd < 0 && m_name.empty())
        return;
    // The name goes while the lock is still held, so no sweep can get hold of the file in between.
    if (!m_name.empty())
        ::unlinkat(m_folder, m_name.c_str(), 0);
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    m_folder = -1;
    m_name.clear();
    m_target.clear();
}

int removeLeftovers(int folder, std::string_view of)
{
    return sweep(folder, of, false, 0);
}

int removeLeftoversBelow(int folder)
{
    return sweep(folder, {}, true, 0);
}

int removeLeftoversBelow(const std::string &path)
{
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return 0;
    const int removed = sweep(folder, {}, true, 0);
    ::close(folder);
    return removed;
}

} // namespace quenlo::tempfile
