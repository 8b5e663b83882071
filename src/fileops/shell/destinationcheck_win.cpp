/*
 * Searches a destination depth first for a reparse point and stops at the first one met. The
 * starting path is judged by its attributes, then opened as a folder; from there each level is
 * listed and its children opened relative to the folder already held, not by full path.
 */
#include "destinationcheck_win.h"

#include "base/fd.h"
#include "base/winhandles.h"

#include <windows.h>

#include <vector>

namespace quenlo::shell::win {
namespace {

using namespace quenlo::win;

std::string reparsePointIn(int folderFd, const std::string &path, int depth)
{
    std::vector<Entry> entries;
    std::uint32_t error = 0;
    listFolder(folderFd, entries, error); // what could not be listed cannot be written either
    for (const Entry &entry : entries) {
        const std::string entryPath = path + '\\' + narrow(entry.name);
        if (entry.isReparsePoint())
            return entryPath;
        if (!entry.isFolder())
            continue;
        // The listing may be out of date by now, so the kind is checked again on what was actually
        // opened.
        const OpenedChild child = openChild(folderFd, entry.name, FILE_LIST_DIRECTORY);
        const Fd held(child.fd);
        if (child.kind == ChildKind::ReparsePoint)
            return entryPath;
        if (child.kind != ChildKind::Folder)
            continue;
        // The starting folder is depth 0, so a subfolder found while listing at depth 512 is
        // itself reported, as if it were a link.
        if (depth >= 512)
            return entryPath; // deeper than any copy makes: refuse rather than guess
        std::string found = reparsePointIn(held.get(), entryPath, depth + 1);
        if (!found.empty())
            return found;
    }
    return {};
}

} // namespace

std::string reparsePointAtOrBelow(const std::string &path)
{
    const std::wstring wide = widen(path);
    // These are the attributes of a link itself, not of its target, so a link is caught before
    // anything is opened.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return path;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return {};
    std::uint32_t error = 0;
    const Fd folder(openFolderPath(wide, error));
    if (!folder.valid())
        return {};
    return reparsePointIn(folder.get(), path, 0);
}

} // namespace quenlo::shell::win
