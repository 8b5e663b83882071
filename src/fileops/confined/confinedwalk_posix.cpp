/*
 * Opens a chain of folders with openat, each name looked up in the descriptor of the folder before
 * it, and keeps them all open in the Walk. Removing and renaming then go through those
 * descriptors, so renaming a folder higher up does not redirect them. Only the root, folderAt and
 * physicalParent work from a whole path.
 */
#include "confinedwalk.h"

#include "base/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::confined {

Identity identityOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

Walk::Stop whyNotOpened(int parentFd, const std::string &name, int err)
{
    if (err == ENOENT)
        return Walk::Stop::Missing;
    // For a link opened with O_DIRECTORY and O_NOFOLLOW the error can be ENOTDIR as well as ELOOP,
    // and a plain file gives ENOTDIR too, so the entry itself has to be looked at.
    if (err != ENOTDIR && err != ELOOP)
        return Walk::Stop::Failed;
    struct stat st {};
    if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Walk::Stop::Missing : Walk::Stop::Failed;
    return S_ISLNK(st.st_mode) ? Walk::Stop::Link : Walk::Stop::NotFolder;
}

} // namespace

Walk Walk::down(const std::string &root, const std::vector<std::string> &names)
{
    Walk walk;
    walk.m_root = root;
    Fd rootFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Without a root no level is pushed: levels() is 0, and a caller must check that before it
    // computes levels() - 1.
    if (!rootFd.valid()) {
        walk.m_error = errno;
        walk.m_stop = walk.m_error == ENOENT ? Stop::Missing : Stop::Failed;
        return walk;
    }
    walk.push(std::move(rootFd), std::string());

    for (const std::string &name : names) {
        const int parent = walk.m_fds.back().get();
        Fd next(::openat(parent, name.c_str(), kFolderFlags));
        if (!next.valid()) {
            // Saved first, because the fstatat in whyNotOpened may overwrite errno.
            walk.m_error = errno;
            walk.m_stop = whyNotOpened(parent, name, walk.m_error);
            walk.m_stopName = name;
            // The levels opened so far stay in the walk: for "Games", "Chess" with only "Games"
            // there, levels() is 2.
            return walk;
        }
        walk.push(std::move(next), name);
    }
    walk.m_stop = Stop::Reached;
    return walk;
}

std::string Walk::joined(const std::string &folder, const std::string &name)
{
    return nativepath::join(folder, name);
}

// Level 0 is turned down because the folder above the root is not held open.
bool Walk::removeIfEmpty(size_t level) const
{
    // rmdir removes only an empty folder and never follows a link.
    return level >= 1 && level < levels() && ::unlinkat(fd(level - 1), name(level).c_str(), AT_REMOVEDIR) == 0;
}

int Walk::renameFile(size_t level, const std::string &from, const std::string &to) const
{
    struct stat st {};
    if (::fstatat(fd(level), from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    // renameat would silently replace an existing file, so the new name is looked up first; ENOENT
    // is the one answer that lets the rename go on.
    if (::fstatat(fd(level), to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    // Between the look and the rename only this program's own new folder can change.
    return ::renameat(fd(level), from.c_str(), fd(level), to.c_str()) == 0 ? 0 : errno;
}

std::optional<Identity> folderAt(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

// The system follows links before it applies "..": if /a/link leads to /b/c, "/a/link/.." is /b.
std::string physicalParent(const std::string &path)
{
    return path + "/..";
}

} // namespace quenlo::confined
