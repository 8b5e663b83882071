/*
 * Deletes a tree depth first through open handles. removeOpenedFolder notes the folder's key, lets
 * emptyFolder clear it entry by entry, then has removeName delete the name if it still leads to
 * that key. Inside, removeEntry picks a remover from the listing, but the opened handle decides: a
 * file or folder remover that finds another kind hands over to the matching one. A name already
 * gone counts as deleted. The first failure or a cancel ends the run, and what was deleted until
 * then stays deleted.
 */
#include "openedremoval_win.h"

#include "base/fd.h"
#include "base/winhandles.h"

#include <windows.h>

#include <vector>

namespace quenlo::shell::win {
namespace {

using namespace quenlo::win;

class Removal {
public:
    explicit Removal(const RemovalHooks &hooks)
        : m_hooks(hooks)
    {}

    RemovalResult emptyFolder(int folderFd, const std::string &path)
    {
        // The list is complete before the first deletion, so deleting does not disturb the
        // enumeration.
        std::vector<Entry> entries;
        std::uint32_t error = 0;
        if (!listFolder(folderFd, entries, error))
            return failure(error, path);
        for (const Entry &entry : entries) {
            RemovalResult result = removeEntry(folderFd, entry, path + '\\' + narrow(entry.name));
            if (!result.ok())
                return result;
        }
        return {};
    }

    // `expected`: the folder's key, checked once its contents are gone.
    RemovalResult removeName(int parentFd, const std::wstring &name, const FileKey &expected, const std::string &path)
    {
        // The key is compared and the folder deleted through one handle, so the name cannot change
        // hands between the two.
        const OpenedChild child = openChild(parentFd, name, DELETE);
        const Fd held(child.fd);
        if (child.kind == ChildKind::Missing)
            return {};
        FileKey key;
        if (child.kind != ChildKind::Folder || !keyOf(held.get(), key) || !(key == expected))
            return {}; // something else has taken the name since: not ours to delete
        if (const std::uint32_t error = deleteOpened(held.get()))
            return failure(error, path);
        return {};
    }

private:
    RemovalResult removeEntry(int folderFd, const Entry &entry, const std::string &path)
    {
        // A cancel carries no error code or path. The folders above see a result that is not ok
        // and are left in place.
        if (m_hooks.cancelled && m_hooks.cancelled())
            return {0, {}, true};
        if (m_hooks.started)
            m_hooks.started(path);
        // A handover between removers does not come back through here, so started and finished run
        // at most once per entry.
        RemovalResult result = entry.isReparsePoint() ? removeLink(folderFd, entry.name, path)
                               : entry.isFolder()     ? removeFolder(folderFd, entry.name, path)
                                                      : removeFile(folderFd, entry.name, path);
        if (result.ok() && m_hooks.finished)
            m_hooks.finished();
        return result;
    }

    RemovalResult removeLink(int folderFd, const std::wstring &name, const std::string &path)
    {
        const OpenedChild child = openChild(folderFd, name, DELETE, true);
        const Fd held(child.fd);
        if (child.kind == ChildKind::Missing)
            return {};
        // No handover here: a file or folder in the link's place is an error,
        // ERROR_NOT_A_REPARSE_POINT when the opening gave no code of its own.
        if (child.kind != ChildKind::ReparsePoint || !held.valid())
            return failure(child.error ? child.error : ERROR_NOT_A_REPARSE_POINT, path);
        if (const std::uint32_t error = deleteOpened(held.get()))
            return failure(error, path);
        return {};
    }

    RemovalResult removeFile(int folderFd, const std::wstring &name, const std::string &path)
    {
        const OpenedChild child = openChild(folderFd, name, DELETE);
        const Fd held(child.fd);
        switch (child.kind) {
        case ChildKind::Missing:
            return {};
        case ChildKind::File:
            break;
        case ChildKind::Folder:
            // The listing is out of date: the name is now a folder, which has to be emptied before
            // it can go.
            return removeFolder(folderFd, name, path);
        case ChildKind::ReparsePoint:
            return removeLink(folderFd, name, path);
        case ChildKind::Failed:
            return failure(child.error, path);
        }
        if (const std::uint32_t error = deleteOpened(held.get()))
            return failure(error, path);
        return {};
    }

    RemovalResult removeFolder(int folderFd, const std::wstring &name, const std::string &path)
    {
        // FILE_LIST_DIRECTORY lets emptyFolder list the contents through the same handle that
        // deletes the folder afterwards.
        const OpenedChild child = openChild(folderFd, name, DELETE | FILE_LIST_DIRECTORY);
        const Fd held(child.fd);
        switch (child.kind) {
        case ChildKind::Missing:
            return {};
        case ChildKind::Folder:
            break;
        case ChildKind::File:
            return removeFile(folderFd, name, path);
        case ChildKind::ReparsePoint: // took the folder's place: the link goes, its target stays
            return removeLink(folderFd, name, path);
        case ChildKind::Failed:
            return failure(child.error, path);
        }
        RemovalResult result = emptyFolder(held.get(), path);
        if (!result.ok())
            return result;
        if (const std::uint32_t error = deleteOpened(held.get()))
            return failure(error, path);
        return {};
    }

    static RemovalResult failure(std::uint32_t error, const std::string &path)
    {
        // A zero code would make ok() true, so a failure without one gets a general code.
        return {error ? error : std::uint32_t(ERROR_GEN_FAILURE), path, false};
    }

    // Only a reference is kept: the hooks must outlive this object.
    const RemovalHooks &m_hooks;
};

} // namespace

RemovalResult removeOpenedFolder(int parentFd, int folderFd, const std::string &name, const std::string &path,
                                 const RemovalHooks &hooks)
{
    // Taken before anything is deleted; removeName needs it to recognise the folder again.
    FileKey opened;
    if (!keyOf(folderFd, opened))
        return {std::uint32_t(GetLastError()), path, false};
    Removal removal(hooks);
    if (hooks.started)
        hooks.started(path);
    RemovalResult result = removal.emptyFolder(folderFd, path);
    if (!result.ok())
        return result;
    result = removal.removeName(parentFd, widen(name), opened, path);
    // The top folder does not pass through removeEntry, so its hooks are called here; finished
    // also runs when the name was already gone or taken by something else.
    if (result.ok() && hooks.finished)
        hooks.finished();
    return result;
}

} // namespace quenlo::shell::win
