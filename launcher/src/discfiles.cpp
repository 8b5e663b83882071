/*
 * Decides whether a path entry names something that really lies below the launcher's folder.
 * discComponents applies the text rules, walk then checks each component in the file system, and
 * finalPathInside compares the paths the system itself resolves. locateOnDisc does this for files
 * and folderOnDisc for folders. A Located starts as Outside and changes only when a check has
 * established Missing or Ok, so an early return means refusal.
 */
#include "discfiles.h"

#include "discpath.h"

#include <windows.h>

namespace quenlo::launcher {
namespace {

using GetFinalPathFn = DWORD(WINAPI *)(HANDLE, LPWSTR, DWORD, DWORD);

// Vista and later; XP has no links to follow but junctions, which the walk refuses anyway.
GetFinalPathFn finalPathFunction()
{
    // Looked up by name at run time, since a static import would keep the program from loading on
    // XP. The static keeps the answer, null included.
    static const GetFinalPathFn fn = reinterpret_cast<GetFinalPathFn>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetFinalPathNameByHandleW")));
    return fn;
}

std::wstring finalPath(const std::wstring &path)
{
    const GetFinalPathFn fn = finalPathFunction();
    if (!fn)
        return {};
    // Access 0 is enough to ask for the path, and FILE_FLAG_BACKUP_SEMANTICS is what lets a folder
    // be opened. Links are followed here, so the result shows where they lead.
    const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    std::wstring out(MAX_PATH, L'\0');
    DWORD n = fn(h, out.data(), DWORD(out.size()), 0);
    // When the buffer is too small the return value is the size needed; otherwise it is the length
    // without the terminator.
    if (n >= out.size()) {
        out.resize(n + 1);
        n = fn(h, out.data(), DWORD(out.size()), 0);
    }
    CloseHandle(h);
    // An empty result stands for a path that could not be resolved; finalPathInside takes it as
    // not inside.
    out.resize(n < out.size() ? n : 0);
    return out;
}

std::wstring upper(std::wstring s)
{
    if (!s.empty())
        CharUpperBuffW(s.data(), DWORD(s.size()));
    return s;
}

// Where the system resolves links itself: the final path must stay below the root's.
bool finalPathInside(const std::wstring &root, const std::wstring &path)
{
    if (!finalPathFunction())
        return true; // XP: the reparse-point walk is the whole check
    std::wstring base = upper(finalPath(root));
    const std::wstring target = upper(finalPath(path));
    if (base.empty() || target.empty())
        return false;
    // Without the separator, a root D:\DISC would also accept D:\DISCARD\A.EXE. A drive's root
    // already ends with one.
    if (base.back() != L'\\')
        base += L'\\';
    return target.size() > base.size() && target.compare(0, base.size(), base) == 0;
}

enum class Walk { Ok, Outside, Missing };

// Each component below the root must exist and be no reparse point (link, junction, mount).
Walk walk(const std::wstring &root, const std::vector<std::wstring> &components, std::wstring &path, bool wantFolder)
{
    path = root;
    for (size_t i = 0; i < components.size(); ++i) {
        // root brings its own "\", so a separator is needed from the second component on.
        if (i > 0)
            path += L'\\';
        path += components[i];
        // Gives the attributes of a link itself, not of its target, so the reparse bit shows. The
        // components before this one have already passed.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return Walk::Missing;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            return Walk::Outside;
        const bool isFolder = attributes & FILE_ATTRIBUTE_DIRECTORY;
        const bool last = i + 1 == components.size();
        if (!last && !isFolder)
            return Walk::Missing;
        // A folder where a file is wanted, or the reverse, counts as Missing.
        if (last && isFolder != wantFolder)
            return Walk::Missing;
    }
    return Walk::Ok;
}

} // namespace

Located locateOnDisc(const std::wstring &root, const std::wstring &entry)
{
    Located located;
    const auto components = discComponents(entry);
    if (!components) {
        located.path = entry;
        return located;
    }
    std::wstring reached;
    const Walk walked = walk(root, *components, reached, false);
    // Built again in full because walk stops at the first bad component, while a message should
    // name the whole path.
    located.path = root;
    for (size_t i = 0; i < components->size(); ++i)
        located.path += (i ? L"\\" : L"") + (*components)[i];
    if (walked == Walk::Outside)
        return located;
    if (walked == Walk::Missing) {
        located.verdict = Located::Missing;
        return located;
    }
    if (!finalPathInside(root, located.path))
        return located;
    // Keeps the final "\": D:\Games\Chess\chess.exe gives D:\Games\Chess\, and a file directly in
    // root gives root.
    located.folder = located.path.substr(0, located.path.find_last_of(L'\\') + 1);
    located.verdict = Located::Ok;
    return located;
}

bool folderOnDisc(const std::wstring &root, const std::wstring &folder)
{
    if (folder == root)
        return GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES;
    // An exact comparison: folder must begin with root letter for letter, so another case of the
    // same path is refused.
    if (folder.compare(0, root.size(), root) != 0)
        return false;
    const auto components = discComponents(folder.substr(root.size()));
    std::wstring path;
    return components && walk(root, *components, path, true) == Walk::Ok && finalPathInside(root, path);
}

} // namespace quenlo::launcher
