/*
 * Helpers for making folders, finding free names and opening paths without leaving a given folder.
 * Those taking a path let the system resolve links, while the "Beneath" functions start at an open
 * folder and refuse links below it. openBeneath() asks the kernel for this in one call and falls
 * back to openBeneathByNames(), which makeFoldersBeneath() also uses for each step.
 */
#include "nativefs.h"

#include "base/paths.h"

#include <QFile>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::shell::fs {

// Tries the deepest folder first and climbs only on ENOENT. For /a/b/c with just /a present, the
// first mkdir fails, the recursion makes /a/b, and the second mkdir makes c.
int makeFolders(const std::string &path, mode_t mode)
{
    if (::mkdir(path.c_str(), mode) == 0)
        return 0;
    int err = errno;
    struct stat st {};
    if (err == EEXIST)
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : EEXIST;
    if (err != ENOENT)
        return err;
    const std::string parent = nativepath::parent(path);
    if (parent == path)
        return ENOENT;
    if (int parentErr = makeFolders(parent, mode))
        return parentErr;
    if (::mkdir(path.c_str(), mode) == 0)
        return 0;
    err = errno;
    // Another thread or program may have made the folder since the first try, which counts as
    // success.
    return err == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : err;
}

static bool taken(const std::string &path)
{
    struct stat st {};
    // lstat() makes a dangling link count as taken. So does any error but ENOENT, as the name is
    // then not known to be free.
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::string freeName(const std::string &path, bool isFolder)
{
    const std::string folder = nativepath::parent(path);
    const std::string name = nativepath::fileName(path);
    std::string stem = name, extension;
    const auto dot = name.find_last_of('.');
    // A leading dot starts no extension: ".profile" becomes ".profile - Copy", while "a.tar.gz"
    // becomes "a.tar - Copy.gz".
    if (!isFolder && dot != std::string::npos && dot > 0) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = stem;
        candidate += " - Copy";
        if (n > 1) {
            candidate += " (";
            candidate += std::to_string(n);
            candidate += ')';
        }
        candidate += extension;
        candidate = nativepath::join(folder, candidate);
        if (!taken(candidate))
            return candidate;
    }
    return {};
}

bool holds(const std::string &folder, const std::string &path)
{
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::canonical(folder, ec);
    if (ec)
        return false;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec)
        return false;
    // `folder` must exist, but the end of `path` need not, so a destination still to be made can
    // be tested. False also covers a path that could not be resolved.
    const std::filesystem::path target = std::filesystem::weakly_canonical(absolute, ec);
    if (ec)
        return false;
    return nativepath::isAtOrInside(target.native(), root.native());
}

int openBeneathByNames(int rootFd, std::string_view relative, int flags, mode_t mode)
{
    Fd current;
    int folder = rootFd;
    for (;;) {
        const size_t slash = relative.find('/');
        const std::string name(relative.substr(0, slash));
        // Refused even where it would stay inside, as in "a/../b".
        if (name == "..") {
            errno = EXDEV;
            return -1;
        }
        if (slash == std::string_view::npos) {
            const int fd = ::openat(folder, name.empty() ? "." : name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
            // With O_DIRECTORY a link is reported as ENOTDIR, the same as a plain file; a second
            // look turns it into the promised ELOOP.
            if (fd < 0 && errno == ENOTDIR && (flags & O_DIRECTORY) != 0) {
                struct stat st {};
                if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                    errno = ELOOP;
            }
            return fd;
        }
        relative.remove_prefix(slash + 1);
        if (name.empty() || name == ".")
            continue;
        Fd next(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            const int err = errno;
            struct stat st {};
            errno =
                err == ENOTDIR && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)
                    ? ELOOP
                    : err;
            return -1;
        }
        // `current` owns the folder reached so far and closes the one before it; `rootFd` is never
        // owned here.
        current = std::move(next);
        folder = current.get();
    }
}

int openBeneath(int rootFd, std::string_view relative, int flags, mode_t mode)
{
    static std::atomic<bool> kernelHasIt{true};
    const std::string path = relative.empty() ? std::string(".") : std::string(relative);
    if (kernelHasIt.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = std::uint64_t(flags | O_CLOEXEC);
        // O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; a plain folder
        // open must not match.
        how.mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? mode : 0; // else refused
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        for (int attempt = 0;; ++attempt) {
            const long fd = ::syscall(SYS_openat2, rootFd, path.c_str(), &how, sizeof how);
            if (fd >= 0)
                return int(fd);
            if ((errno == EAGAIN || errno == EINTR) && attempt < 100)
                continue; // a rename elsewhere on the file system raced the lookup
            if (errno != ENOSYS)
                return -1;
            break;
        }
        // Remembered for the whole process, so later calls skip the attempt.
        kernelHasIt.store(false, std::memory_order_relaxed);
    }
    return openBeneathByNames(rootFd, relative, flags, mode);
}

int makeFoldersBeneath(int rootFd, std::string_view relative, mode_t mode)
{
    Fd current(::openat(rootFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    while (current.valid() && !relative.empty()) {
        const size_t slash = relative.find('/');
        const std::string name(relative.substr(0, slash));
        relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            errno = EXDEV;
            return -1;
        }
        // EEXIST says nothing about what is there; the open below decides, failing on a file or a
        // link.
        if (::mkdirat(current.get(), name.c_str(), mode) != 0 && errno != EEXIST)
            return -1;
        current = Fd(openBeneathByNames(current.get(), name, O_PATH | O_DIRECTORY));
    }
    // The caller owns the descriptor from here on.
    return current.release();
}

int setPermissions(int fd, mode_t mode)
{
    if (::fchmod(fd, mode) == 0)
        return 0;
    return errno == ENOSYS || errno == EOPNOTSUPP ? 0 : errno;
}

mode_t copiedMode(mode_t sourceMode)
{
    // 0444 becomes 0644, and 04755 becomes 0755: set-id and sticky bits are not carried over.
    return (sourceMode & 0777) | S_IWUSR;
}

} // namespace quenlo::shell::fs
