// The walk on Windows: each folder listed once with its sizes and times (FindFirstFileExW in
// large fetches), so a plain file costs no call of its own; a link is followed to what it
// leads to, and each folder's identity is asked once, for the loop check.
#include "base/tempfile.h"
#include "base/winhandles.h"
#include "treebuilder.h"

#include <algorithm>
#include <vector>
#include <windows.h>

namespace quenlo::disc {
namespace {

// The long form for paths past the old limit.
std::wstring longForm(const std::wstring &path)
{
    if (path.size() >= MAX_PATH - 12 && path.size() > 2 && path[1] == L':')
        return L"\\\\?\\" + path;
    return path;
}

void fillTime(iso::Entry &entry, const FILETIME &time)
{
    const qint64 ticks = (qint64(time.dwHighDateTime) << 32 | time.dwLowDateTime) - 116444736000000000LL;
    entry.modified = ticks >= 0 ? ticks / 10000000 : (ticks - 9999999) / 10000000;
    entry.modifiedNs = uint32_t((ticks - entry.modified * 10000000) * 100);
}

// What a path leads to, links followed: false when nothing is there.
bool lookThrough(const std::wstring &path, FoundEntry &found)
{
    const HANDLE handle = CreateFileW(longForm(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known)
        return false;
    found.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    found.device = info.dwVolumeSerialNumber;
    found.entry.identity = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    found.entry.size = found.folder ? 0 : uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    fillTime(found.entry, info.ftLastWriteTime);
    return true;
}

void walkInto(const std::wstring &path, uint32_t folder, const std::string &native, TreeBuilder &builder)
{
    builder.enterFolder(folder, native);
    std::vector<FoundEntry> entries;
    WIN32_FIND_DATAW data;
    const HANDLE search = FindFirstFileExW(longForm(path + L"\\*").c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    bool complete = search != INVALID_HANDLE_VALUE || GetLastError() == ERROR_FILE_NOT_FOUND;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            FoundEntry found;
            found.native = win::narrow(name);
            if (tempfile::isTemporary(found.native))
                continue; // a write in progress or a killed one's leftover: never part of the disc
            const bool folderEntry = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || folderEntry) {
                if (!lookThrough(path + L'\\' + name, found))
                    found.missing = true;
            } else {
                found.entry.size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
                fillTime(found.entry, data.ftLastWriteTime);
            }
            found.entry.mode = found.folder ? 0555 : 0444;
            entries.push_back(std::move(found));
        } while (FindNextFileW(search, &data));
        complete = GetLastError() == ERROR_NO_MORE_FILES;
        FindClose(search);
    }

    for (const uint32_t child : builder.addChildren(folder, std::move(entries), complete)) {
        const std::string name = builder.tree().entries[child].native; // the tree grows below
        walkInto(path + L'\\' + win::widen(name), child, native + '\\' + name, builder);
    }
    builder.leaveFolder(folder);
}

} // namespace

bool walkFolder(const std::string &native, TreeBuilder &builder)
{
    std::wstring root = win::widen(native);
    std::replace(root.begin(), root.end(), L'/', L'\\');
    while (!root.empty() && root.back() == L'\\')
        root.pop_back();
    FoundEntry found;
    if (root.empty() || !lookThrough(root + L'\\', found) || !found.folder)
        return false;
    builder.startRoot(native, found);
    walkInto(root, 0, native, builder);
    return true;
}

} // namespace quenlo::disc
