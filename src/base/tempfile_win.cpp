#include "tempfile.h"

#include "tempfile_platform.h"

#include "win32errno.h"
#include "winhandles.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>
#include <windows.h>

// Windows: the folder is a handle (winhandles.h); names are UTF-8. A writer opens its temporary
// without FILE_SHARE_DELETE and renames it through that handle, so a clean-up of another process
// cannot remove it while it lives, up to the moment it takes its name.
namespace quenlo::tempfile {
namespace {

constexpr int kDeepest = 200;

// The folder's path with a trailing "\"; for no folder (-1), the name is a path of its own.
std::wstring folderPrefix(int folder)
{
    if (folder < 0)
        return std::wstring();
    std::wstring path = win::finalPath(folder);
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    return path;
}

int sweep(const std::wstring &folder, std::string_view of, bool below, int depth)
{
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW((folder + L'*').c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int removed = 0;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        // A link is left as it is: deleting one can reach what it leads to (wine).
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (below && depth < kDeepest)
                removed += sweep(folder + name + L'\\', of, below, depth + 1);
            continue;
        }
        const std::string utf8 = win::narrow(name);
        const bool ours = of.empty() ? isTemporary(utf8) : isTemporaryOf(utf8, of);
        if (ours && DeleteFileW((folder + name).c_str()))
            ++removed;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removed;
}

// Renames the open file to `to`. A rename over a file that another save is replacing at that
// moment, or that a reader holds without FILE_SHARE_DELETE, is refused for a while: it is tried
// again for a quarter of a second. A read-only file or a folder is refused at once.
bool renameOpenFile(HANDLE file, const std::wstring &to, bool replace)
{
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + to.size() * sizeof(wchar_t));
    auto *info = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    info->ReplaceIfExists = replace;
    info->RootDirectory = nullptr;
    info->FileNameLength = DWORD(to.size() * sizeof(wchar_t));
    std::copy(to.begin(), to.end(), info->FileName);
    for (DWORD wait = 1;; wait *= 2) {
        if (SetFileInformationByHandle(file, FileRenameInfo, info, DWORD(buffer.size())))
            return true;
        const DWORD error = GetLastError();
        // A file being replaced may show no attributes at all for that moment (delete pending).
        const DWORD attributes = GetFileAttributesW(to.c_str());
        const bool lasting = attributes != INVALID_FILE_ATTRIBUTES
                             && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
        const bool transient = replace && (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) && !lasting;
        if (!transient || wait > 128) {
            SetLastError(error);
            return false;
        }
        Sleep(wait);
    }
}

} // namespace

namespace platform {

std::string_view pathSeparators()
{
    return "\\/";
}

int openExclusive(int folder, const std::string &temp, mode_t)
{
    const std::wstring prefix = folderPrefix(folder);
    if (folder >= 0 && prefix.empty())
        return -EBADF;
    const HANDLE file = CreateFileW((prefix + win::widen(temp)).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS ? -EEXIST : -lastErrno();
    return win::fromHandle(file);
}

} // namespace platform

int TempFile::land(bool replace)
{
    if (m_fd < 0)
        return EBADF;
    const HANDLE file = win::toHandle(std::exchange(m_fd, -1));
    const std::wstring prefix = folderPrefix(m_folder);
    // The data reach the disk before the name does; without `replace`, any name there, a link
    // included, makes the rename fail.
    int err = FlushFileBuffers(file) ? 0 : lastErrno();
    if (err == 0 && !renameOpenFile(file, prefix + win::widen(m_target), replace))
        err = lastErrno();
    if (!CloseHandle(file) && err == 0)
        err = lastErrno();
    if (err != 0)
        DeleteFileW((prefix + win::widen(m_name)).c_str());
    m_name.clear();
    return err;
}

void TempFile::discard()
{
    if (m_fd >= 0)
        CloseHandle(win::toHandle(std::exchange(m_fd, -1)));
    if (!m_name.empty())
        DeleteFileW((folderPrefix(m_folder) + win::widen(m_name)).c_str());
    m_name.clear();
}

int removeLeftovers(int folder, std::string_view of)
{
    const std::wstring prefix = folderPrefix(folder);
    return prefix.empty() ? 0 : sweep(prefix, of, false, 0);
}

int removeLeftoversBelow(int folder)
{
    const std::wstring prefix = folderPrefix(folder);
    return prefix.empty() ? 0 : sweep(prefix, {}, true, 0);
}

int removeLeftoversBelow(const std::string &path)
{
    std::wstring folder = win::widen(path);
    if (folder.empty())
        return 0;
    if (folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    return sweep(folder, {}, true, 0);
}

} // namespace quenlo::tempfile
