/*
 * Reads the source files one at a time through Windows handles and reports failures as errno
 * values. State builds an entry's path from the tree on each open, and the same path, without its
 * long-path prefix, serves for messages. Kernel copies are always refused here, so bytes come
 * through read, which follows the handle's own file pointer. open must have succeeded before read
 * or unchanged is called.
 */
#include "sourcefiles.h"

#include <algorithm>
#include <cerrno>
#include <windows.h>

namespace quenlo::iso {
namespace {

// The first call only counts the units and the second fills them in. Lengths are passed
// explicitly, so no terminator gets into the string; a length of 0 is an error to the API, hence
// the early return.
std::wstring widen(const std::string &utf8)
{
    if (utf8.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

std::string narrow(const std::wstring &wide)
{
    if (wide.empty())
        return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// Codes not listed become EIO, so a caller sees a general read error for them.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    default:
        return EIO;
    }
}

// 100 ns since 1601 to seconds and nanoseconds since 1970.
void unixTime(const FILETIME &time, int64_t &seconds, uint32_t &nanoseconds)
{
    const int64_t ticks = (int64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime) - 116444736000000000LL;
    // Rounds down also before 1970, so the nanoseconds never go negative: -1 tick gives second -1
    // and 999999900 ns.
    seconds = ticks >= 0 ? ticks / 10000000 : (ticks - 9999999) / 10000000;
    nanoseconds = uint32_t((ticks - seconds * 10000000) * 100);
}

} // namespace

// Windows: files are opened by their whole path in the folder's names; a path longer than the
// old limit goes through "\\?\".
struct SourceFiles::State {
    const Tree &tree;
    HANDLE file = INVALID_HANDLE_VALUE;
    uint32_t entry = 0;
    uint64_t position = 0;

    explicit State(const Tree &t)
        : tree(t)
    {}

    std::wstring path(uint32_t e) const
    {
        std::wstring relative;
        while (e != 0) {
            relative.insert(0, L"\\" + std::wstring(tree.entries[e].name.begin(), tree.entries[e].name.end()));
            e = tree.entries[e].parent;
        }
        std::wstring root = widen(tree.root);
        // Needed for the "\\?\" form, in which Windows no longer turns slashes into backslashes.
        std::replace(root.begin(), root.end(), L'/', L'\\');
        while (root.size() > 3 && root.back() == L'\\')
            root.pop_back();
        // A drive root loses its backslash as well, because the relative part begins with one:
        // "C:\" and "\a.txt" give "C:\a.txt".
        if (!root.empty() && root.back() == L'\\')
            root.pop_back();
        std::wstring whole = root + relative;
        // MAX_PATH counts the terminating null, so a path of exactly that many characters is
        // already too long. Only paths with a drive letter get the prefix; network paths stay as
        // they are.
        if (whole.size() >= MAX_PATH && whole.size() > 2 && whole[1] == L':')
            whole = L"\\\\?\\" + whole;
        return whole;
    }
};

SourceFiles::SourceFiles(const Tree &tree)
    : m(std::make_unique<State>(tree))
{}

SourceFiles::~SourceFiles()
{
    close();
}

int SourceFiles::open(uint32_t entry)
{
    close();
    // Others may write, rename or delete the file while it is open here, which is why unchanged
    // compares it with what the walk saw.
    m->file = CreateFileW(m->path(entry).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m->file == INVALID_HANDLE_VALUE)
        return errnoOf(GetLastError());
    m->entry = entry;
    m->position = 0;
    return 0;
}

int64_t SourceFiles::read(unsigned char *buffer, uint64_t size)
{
    DWORD got = 0;
    // The count is a 32-bit DWORD, so a large request is cut to 1 GB and the caller has to ask
    // again. At the end of the file ReadFile succeeds with 0 bytes, which becomes the result 0.
    if (!ReadFile(m->file, buffer, DWORD(std::min<uint64_t>(size, 1U << 30)), &got, nullptr)) {
        errno = errnoOf(GetLastError());
        return -1;
    }
    m->position += got;
    return int64_t(got);
}

int64_t SourceFiles::copyTo(intptr_t, uint64_t, uint64_t)
{
    // Nothing has been read or moved at this point, so the caller can go on with read from the
    // same place.
    errno = ENOTSUP;
    return -1;
}

bool SourceFiles::unchanged() const
{
    const Entry &e = m->tree.entries[m->entry];
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(m->file, &info))
        return false;
    const uint64_t size = uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    const uint64_t index = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    unixTime(info.ftLastWriteTime, seconds, nanoseconds);
    // An identity of 0 matches any file index; size and time alone decide then.
    return size == e.size && seconds == e.modified && nanoseconds == e.modifiedNs
           && (e.identity == 0 || index == e.identity);
}

void SourceFiles::close()
{
    if (m->file != INVALID_HANDLE_VALUE)
        CloseHandle(m->file);
    // Marks the file as closed, so a second call, such as the destructor's, does nothing.
    m->file = INVALID_HANDLE_VALUE;
}

std::string SourceFiles::path(uint32_t entry) const
{
    std::wstring whole = m->path(entry);
    // Takes off the prefix State::path adds to long paths, so a message shows the plain path.
    if (whole.rfind(L"\\\\?\\", 0) == 0)
        whole.erase(0, 4);
    return narrow(whole);
}

} // namespace quenlo::iso
