/*
 * Walks down by opening each name as a child of the folder handle above it, and sorts the outcome
 * by the kind of entry found. Removal opens the folder a second time and compares identities
 * before deleting, while renaming goes through a path asked from the open handle. Errors kept in
 * the walk or returned from a rename are errno values, converted from Win32 codes.
 */
#include "confinedwalk.h"

#include "base/win32errno.h"
#include "base/winhandles.h"

#include <cerrno>
#include <windows.h>

namespace quenlo::confined {

Identity identityOf(int fd)
{
    win::FileKey key;
    if (!win::keyOf(fd, key))
        return {};
    return {key.volume, key.index};
}

Walk Walk::down(const std::string &root, const std::vector<std::string> &names)
{
    Walk walk;
    walk.m_root = root;
    std::uint32_t error = 0;
    Fd rootFd(win::openFolderPath(win::widen(root), error));
    if (!rootFd.valid()) {
        walk.m_error = errnoFromWin32(error);
        walk.m_stop = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Stop::Missing : Stop::Failed;
        return walk;
    }
    walk.push(std::move(rootFd), std::string());

    for (const std::string &name : names) {
        const win::OpenedChild child = win::openChild(walk.m_fds.back().get(), win::widen(name), FILE_LIST_DIRECTORY);
        // Takes over the descriptor before the kind is checked, so that whatever was opened is let
        // go on the early return.
        Fd next(child.fd);
        if (child.kind != win::ChildKind::Folder) {
            walk.m_error = errnoFromWin32(child.error);
            walk.m_stopName = name;
            switch (child.kind) {
            case win::ChildKind::ReparsePoint:
                walk.m_stop = Stop::Link;
                break;
            case win::ChildKind::File:
                walk.m_stop = Stop::NotFolder;
                break;
            case win::ChildKind::Missing:
                walk.m_stop = Stop::Missing;
                break;
            default:
                walk.m_stop = Stop::Failed;
                break;
            }
            return walk;
        }
        walk.push(std::move(next), name);
    }
    walk.m_stop = Stop::Reached;
    return walk;
}

// A separator is added only where none ends the folder: "C:\" and "Games" give "C:\Games", and an
// empty folder gives the name alone.
std::string Walk::joined(const std::string &folder, const std::string &name)
{
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + '\\' + name;
}

bool Walk::removeIfEmpty(size_t level) const
{
    if (level < 1 || level >= levels())
        return false;
    // The walk's own handle was opened for listing only; deleting needs a handle with the DELETE
    // right.
    const win::OpenedChild child = win::openChild(fd(level - 1), win::widen(name(level)), DELETE);
    const Fd held(child.fd);
    // The name may lead to another folder by now. The handle compared here is the one deleted
    // below, so a later change of the name makes no difference.
    if (child.kind != win::ChildKind::Folder || identityOf(held.get()) != identity(level))
        return false;
    // The system refuses to delete a folder that is not empty.
    return win::deleteOpened(held.get()) == 0;
}

int Walk::renameFile(size_t level, const std::string &from, const std::string &to) const
{
    {
        // Looked at, then let go: a handle held open could stand in the rename's way.
        const win::OpenedChild child = win::openChild(fd(level), win::widen(from), FILE_READ_ATTRIBUTES);
        const Fd held(child.fd);
        // A folder, a link or a failed open all come out as EINVAL; only a name that is not there
        // is told apart.
        if (child.kind != win::ChildKind::File)
            return child.kind == win::ChildKind::Missing ? ENOENT : EINVAL;
    }
    // MoveFileExW takes paths, so the folder's present path is asked from its handle, which also
    // holds good if the folder was renamed since the walk.
    std::wstring folder = win::finalPath(fd(level));
    if (folder.empty())
        return EIO;
    // The path of a drive root already ends in a backslash.
    if (folder.back() != L'\\')
        folder += L'\\';
    // Without MOVEFILE_REPLACE_EXISTING a name that is taken stays.
    if (MoveFileExW((folder + win::widen(from)).c_str(), (folder + win::widen(to)).c_str(), 0))
        return 0;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST : errnoFromWin32(error);
}

std::optional<Identity> folderAt(const std::string &path)
{
    std::uint32_t error = 0;
    const Fd folder(win::openFolderPath(win::widen(path), error));
    if (!folder.valid())
        return std::nullopt;
    return identityOf(folder.get());
}

std::string physicalParent(const std::string &path)
{
    // Windows resolves ".." in a path by its text, before any link: go up from where the
    // system says the folder really is.
    std::uint32_t error = 0;
    // When the folder cannot be opened, the path comes back unchanged, so a caller climbing
    // upwards must stop when it gets no new folder.
    const Fd folder(win::openFolderPath(win::widen(path), error));
    if (!folder.valid())
        return path;
    std::wstring real = win::finalPath(folder.get());
    // A path ending in a backslash is the top of a drive and is its own parent.
    if (real.empty() || real.back() == L'\\')
        return win::narrow(real.empty() ? win::widen(path) : real);
    // Cuts after the last backslash: "C:\Games\Chess" becomes "C:\Games\" and then loses the
    // backslash, while "C:\Games" becomes "C:\" and keeps it, since "C:" alone means the current
    // folder of that drive.
    real.resize(real.find_last_of(L'\\') + 1);
    if (real.size() > 1 && real[real.size() - 2] != L':')
        real.pop_back(); // keep the backslash of a drive root only
    return win::narrow(real);
}

} // namespace quenlo::confined
