#include "tempfolder.h"

#include "fd.h"
#include "landing.h"
#include "tempfile.h"
#include "tempfile_platform.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quenlo::tempfile {
namespace {

constexpr int kDeepest = 200;

bool emptyFolder(int fd, int depth)
{
    const int listingFd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listingFd < 0)
        return false;
    DIR *listing = ::fdopendir(listingFd);
    if (!listing) {
        ::close(listingFd);
        return false;
    }
    std::vector<std::string> folders;
    bool emptied = true;
    while (const dirent *entry = ::readdir(listing)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) {
            folders.emplace_back(name);
            continue;
        }
        emptied = ::unlinkat(::dirfd(listing), name, 0) == 0 && emptied;
    }
    for (const std::string &name : folders) {
        struct stat st {};
        if (::fstatat(::dirfd(listing), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            emptied = ::unlinkat(::dirfd(listing), name.c_str(), 0) == 0 && emptied;
            continue;
        }
        const int sub = ::openat(::dirfd(listing), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        bool subEmptied = false;
        if (sub >= 0) {
            // A read-only folder of the copy is made writable again to be emptied.
            ::fchmod(sub, 0700);
            subEmptied = depth < kDeepest && emptyFolder(sub, depth + 1);
            ::close(sub);
        }
        emptied = subEmptied && ::unlinkat(::dirfd(listing), name.c_str(), AT_REMOVEDIR) == 0 && emptied;
    }
    ::closedir(listing);
    return emptied;
}

// Whether `name` in `folder` is still the folder held by `fd`.
bool stillNamed(int folder, const char *name, int fd)
{
    struct stat there {
    }, held{};
    return ::fstatat(folder, name, &there, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &held) == 0
           && S_ISDIR(there.st_mode) && there.st_dev == held.st_dev && there.st_ino == held.st_ino;
}

} // namespace

bool removeHeldFolder(int folder, const char *name, int fd)
{
    ::fchmod(fd, 0700);
    const bool emptied = emptyFolder(fd, 0);
    return emptied && stillNamed(folder, name, fd) && ::unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

bool removeFolderTree(int folder, const char *name)
{
    const Fd fd(::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return fd.valid() && removeHeldFolder(folder, name, fd.get());
}

bool renamedFoldersKeepTheirContents(int folder)
{
    TempFolder probe;
    if (probe.create(folder, "landing", 0700) != 0)
        return true;
    // Closed at once: FUSE exFAT keeps a file that is still open from being removed.
    Fd file(::openat(probe.fd(), "kept", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file.valid() || file.close() != 0)
        return true;
    const std::string renamed = nameFor("landing", randomPart());
    if (::renameat(folder, probe.name().c_str(), folder, renamed.c_str()) != 0)
        return true;
    // Listed, not looked up: the kernel's cache of names still answers a lookup there.
    bool kept = false;
    const int moved = ::openat(folder, renamed.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (DIR *listing = moved >= 0 ? ::fdopendir(moved) : nullptr) {
        while (const dirent *entry = ::readdir(listing))
            kept = kept || std::string_view(entry->d_name) == "kept";
        ::closedir(listing);
    } else if (moved >= 0) {
        ::close(moved);
    }
    removeFolderTree(folder, renamed.c_str());
    return kept;
}

TempFolder::~TempFolder()
{
    discard();
}

int TempFolder::create(int folder, std::string_view name, mode_t mode)
{
    discard();
    const auto make = [&](const std::string &temp) {
        if (::mkdirat(folder, temp.c_str(), mode) != 0)
            return -errno;
        const int fd = ::openat(folder, temp.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            ::unlinkat(folder, temp.c_str(), AT_REMOVEDIR);
            return -err;
        }
        return platform::holdAgainstCleanUp(fd);
    };
    if (const int err = makeFresh(std::string(), name, make, m_name, m_fd))
        return err;
    m_folder = folder;
    m_target = std::string(name);
    return 0;
}

int TempFolder::land()
{
    if (m_fd < 0)
        return EBADF;
    // Only this folder takes the name, not a link or folder put in its place meanwhile; one put
    // there between this look and the rename still can, a window of two system calls.
    if (!stillNamed(m_folder, m_name.c_str(), m_fd))
        return ELOOP;
    if (const int err = renameWithoutReplacing(m_folder, m_name.c_str(), m_target.c_str()))
        return err;
    ::close(std::exchange(m_fd, -1));
    m_folder = -1;
    m_name.clear();
    m_target.clear();
    return 0;
}

void TempFolder::discard()
{
    if (m_fd < 0)
        return;
    // Emptied through its own descriptor, so also where it was moved to, and still locked, so
    // no other clean-up works on it meanwhile; its name goes only while it is still this folder.
    removeHeldFolder(m_folder, m_name.c_str(), m_fd);
    ::close(std::exchange(m_fd, -1));
    m_folder = -1;
    m_name.clear();
    m_target.clear();
}

} // namespace quenlo::tempfile
