/*
 * Answers the walk's questions through Win32 calls, widening each path on the way in and narrowing
 * each found name on the way out. Search and folder handles are opened and closed within one call,
 * so nothing stays open between calls.
 */
#include "sourcenames_platform.h"

#include "base/winhandles.h"

#include <windows.h>

// Paths are UTF-8 here (nativepath::encode); the W calls take them widened.
namespace quenlo::sourcewalk {

bool folderId(const std::string &path, FolderId &id)
{
    std::uint32_t error = 0;
    const int fd = win::openFolderPath(win::widen(path), error);
    if (fd < 0)
        return false;
    win::FileKey key;
    const bool ok = win::keyOf(fd, key);
    CloseHandle(win::toHandle(fd));
    // Filled in even when keyOf failed, so the id means something only if the function returns
    // true.
    id = {key.volume, key.index};
    return ok;
}

bool listNames(const std::string &path, std::vector<std::string> &names)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW((win::widen(path) + L"\\*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    // FindFirstFileExW has already delivered the first entry, so it is handled before asking for
    // the next.
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(win::narrow(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

bool isFolder(const std::string &path)
{
    const DWORD attributes = GetFileAttributesW(win::widen(path).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace quenlo::sourcewalk
