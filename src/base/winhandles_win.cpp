/*
 * Opens, lists, identifies and deletes files and folders through handles, resolving child names
 * against an open folder rather than a full path. Opening a child first looks its name up in the
 * folder's listing, then opens it without following links, and hands the handle out only if file
 * id, final path and reparse attribute agree with that listing. Handles travel as int, with -1 for
 * none, and a returned one is the caller's to close. Failures come back as Win32 codes, with NT
 * statuses converted on the way.
 */
#include "winhandles.h"

#include "fd.h"

#include <windows.h>
#include <winternl.h>

#include <cstring>

extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE, HANDLE, PIO_APC_ROUTINE, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG,
                                               FILE_INFORMATION_CLASS, BOOLEAN, PUNICODE_STRING, BOOLEAN);

namespace quenlo::win {
namespace {

// Others may still read, write, rename or delete what is held open here; a narrower mode would
// make their opens fail with a sharing violation.
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// NTSTATUS is signed, so this value and the next are negative: a plain "status < 0" test takes the
// normal end of a listing for a failure unless they are compared first.
constexpr NTSTATUS kNoMoreFiles = NTSTATUS(0x80000006L);
constexpr NTSTATUS kNoSuchFile = NTSTATUS(0xC000000FL);
// FileDispositionInfoEx (Windows 10), which the headers declare only for a newer target.
constexpr auto kDispositionInfoEx = FILE_INFO_BY_HANDLE_CLASS(21);

// FileNameLength counts bytes and the name has no terminator, so the length is divided by the size
// of a WCHAR: 10 bytes are 5 characters.
Entry entryFrom(const FILE_ID_BOTH_DIR_INFORMATION &info)
{
    Entry entry;
    entry.name.assign(info.FileName, info.FileNameLength / sizeof(WCHAR));
    entry.attributes = info.FileAttributes;
    entry.index = std::uint64_t(info.FileId.QuadPart);
    entry.size = std::uint64_t(info.EndOfFile.QuadPart);
    return entry;
}

bool isDotOrDotDot(const std::wstring &name)
{
    return name == L"." || name == L"..";
}

// NtCreateFile of `name` relative to the open folder (empty: the folder itself again).
int ntOpen(int folderFd, const std::wstring &name, ACCESS_MASK access, ULONG options, std::uint32_t &error)
{
    // The string only points at the characters of `name`, which must outlive the call; its lengths
    // are in bytes.
    UNICODE_STRING objectName;
    objectName.Buffer = const_cast<PWSTR>(name.c_str());
    objectName.Length = objectName.MaximumLength = USHORT(name.size() * sizeof(WCHAR));
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, toHandle(folderFd), nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE handle = nullptr;
    // FILE_SYNCHRONOUS_IO_NONALERT requires SYNCHRONIZE, and keyOf() needs FILE_READ_ATTRIBUTES,
    // so both rights are added to whatever the caller asks for. FILE_OPEN opens what exists and
    // creates nothing.
    const NTSTATUS status =
        NtCreateFile(&handle, access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &io, nullptr, 0, kShareAll,
                     FILE_OPEN, options | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (status < 0) {
        error = RtlNtStatusToDosError(status);
        return -1;
    }
    return fromHandle(handle);
}

// Opening an empty name relative to the folder yields a second handle with its own listing
// position, so a search through it does not disturb a listing on the first.
int reopen(int folderFd, ACCESS_MASK access, std::uint32_t &error)
{
    return ntOpen(folderFd, std::wstring(), access, FILE_DIRECTORY_FILE, error);
}

} // namespace

namespace {

// Compares the path the system reports for `fd` with the folder's own path plus `name`, ignoring
// case. A folder "\\?\C:\a" and name "b" expect "\\?\C:\a\b". If either path cannot be told, the
// answer is no.
bool isNamedIn(int fd, int folderFd, const std::wstring &name)
{
    std::wstring expected = finalPath(folderFd);
    const std::wstring actual = finalPath(fd);
    if (expected.empty() || actual.empty())
        return false;
    // The root of a drive, "\\?\C:\", already ends in a backslash, and a second one would make the
    // comparison fail.
    if (expected.back() != L'\\')
        expected += L'\\';
    expected += name;
    return CompareStringOrdinal(expected.data(), int(expected.size()), actual.data(), int(actual.size()), TRUE)
           == CSTR_EQUAL;
}

} // namespace

Handle toHandle(int fd)
{
    // Widening through the signed INT_PTR restores the sign-extended handle value, and turns -1
    // back into INVALID_HANDLE_VALUE.
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(fd));
}

int fromHandle(Handle handle)
{
    // NtCreateFile and CreateFileW mark a missing handle differently, null and
    // INVALID_HANDLE_VALUE; folding both into -1 lets callers test for a negative number.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return -1;
    return static_cast<int>(reinterpret_cast<INT_PTR>(handle));
}

std::wstring widen(std::string_view utf8)
{
    // The conversion call treats a length of zero as an error, so empty text is answered
    // beforehand. The first call below measures, the second fills; narrow() works the same way in
    // the other direction.
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::string narrow(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

bool Entry::isFolder() const
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Entry::isReparsePoint() const
{
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

int openFolderPath(const std::wstring &path, std::uint32_t &error)
{
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. Links in the path are
    // followed because FILE_FLAG_OPEN_REPARSE_POINT is not given.
    const HANDLE handle = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return -1;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The open above succeeds for an ordinary file too, since FILE_LIST_DIRECTORY is the same bit
    // as FILE_READ_DATA, so the attributes decide.
    if (!GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error = ERROR_DIRECTORY;
        CloseHandle(handle);
        return -1;
    }
    return fromHandle(handle);
}

bool keyOf(int fd, FileKey &key, std::uint32_t *attributes)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(toHandle(fd), &info))
        return false;
    key.volume = info.dwVolumeSerialNumber;
    // The file id comes in two 32-bit halves: high 1 and low 2 make 0x100000002.
    key.index = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    if (attributes)
        *attributes = info.dwFileAttributes;
    return true;
}

bool listFolder(int folderFd, std::vector<Entry> &entries, std::uint32_t &error)
{
    // One buffer per thread, kept off the stack and reused by each call. Entries are copied out of
    // it before the next query overwrites it, and the alignment is what the 64-bit fields of the
    // records need.
    alignas(LARGE_INTEGER) static thread_local char buffer[64 * 1024];
    // The first query rewinds the handle, so listing the same handle twice gives the full listing
    // both times; later queries continue from where the last one stopped.
    bool restart = true;
    for (;;) {
        IO_STATUS_BLOCK io{};
        const NTSTATUS status =
            NtQueryDirectoryFile(toHandle(folderFd), nullptr, nullptr, nullptr, &io, buffer, sizeof buffer,
                                 FileIdBothDirectoryInformation, FALSE, nullptr, restart ? TRUE : FALSE);
        restart = false;
        if (status == kNoMoreFiles || status == kNoSuchFile)
            return true;
        if (status < 0) {
            error = RtlNtStatusToDosError(status);
            return false;
        }
        // Each record gives the distance to the next one, and 0 marks the last in the buffer:
        // distances 112 and 120 lead from offset 0 to 112 and then 232.
        for (std::size_t offset = 0;;) {
            const auto &info = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION *>(buffer + offset);
            Entry entry = entryFrom(info);
            if (!isDotOrDotDot(entry.name))
                entries.push_back(std::move(entry));
            if (info.NextEntryOffset == 0)
                break;
            offset += info.NextEntryOffset;
        }
    }
}

bool findEntry(int folderFd, const std::wstring &name, Entry &entry, std::uint32_t &error)
{
    // A name with wildcards would match others: none of them can be in a Windows name anyway.
    if (name.empty() || name.find_first_of(L"*?<>\"") != std::wstring::npos) {
        error = ERROR_INVALID_NAME;
        return false;
    }
    // The name is only heeded by the first query of a handle: ask through a handle of its own.
    const int searchFd = reopen(folderFd, FILE_LIST_DIRECTORY, error);
    if (searchFd < 0)
        return false;
    const Fd search(searchFd);
    alignas(LARGE_INTEGER) char buffer[sizeof(FILE_ID_BOTH_DIR_INFORMATION) + 520 * sizeof(WCHAR)];
    UNICODE_STRING pattern;
    pattern.Buffer = const_cast<PWSTR>(name.c_str());
    pattern.Length = pattern.MaximumLength = USHORT(name.size() * sizeof(WCHAR));
    IO_STATUS_BLOCK io{};
    const NTSTATUS status = NtQueryDirectoryFile(toHandle(search.get()), nullptr, nullptr, nullptr, &io, buffer,
                                                 sizeof buffer, FileIdBothDirectoryInformation, TRUE, &pattern, TRUE);
    if (status < 0) {
        // Both "nothing matched" statuses become ERROR_FILE_NOT_FOUND, the code openChild() turns
        // into ChildKind::Missing.
        error = status == kNoSuchFile || status == kNoMoreFiles ? ERROR_FILE_NOT_FOUND : RtlNtStatusToDosError(status);
        return false;
    }
    // The name returned is spelled as the folder stores it, which may differ in case from the one
    // asked for; openChild() compares paths with this spelling.
    entry = entryFrom(*reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION *>(buffer));
    return true;
}

OpenedChild openChild(int folderFd, const std::wstring &name, std::uint32_t access, bool wantReparsePoint)
{
    OpenedChild child;
    // Separators or dots could lead out of the folder, and a colon names an alternate data stream,
    // so only a plain child name gets through.
    if (name.empty() || isDotOrDotDot(name) || name.find_first_of(L"\\/:") != std::wstring::npos) {
        child.error = ERROR_INVALID_NAME;
        return child;
    }
    Entry listed;
    if (!findEntry(folderFd, name, listed, child.error)) {
        child.kind = child.error == ERROR_FILE_NOT_FOUND ? ChildKind::Missing : ChildKind::Failed;
        return child;
    }
    // This refusal leaves `error` at 0; a mismatch found after opening is also reported as
    // ReparsePoint but sets a code.
    if (listed.isReparsePoint() && !wantReparsePoint) {
        child.kind = ChildKind::ReparsePoint;
        return child;
    }

    // FILE_OPEN_REPARSE_POINT opens a link itself rather than its target. The entry can disappear
    // after the listing, so "not found" is handled here a second time.
    const int fd = ntOpen(folderFd, name, access, FILE_OPEN_REPARSE_POINT, child.error);
    if (fd < 0) {
        child.kind = child.error == ERROR_FILE_NOT_FOUND || child.error == ERROR_PATH_NOT_FOUND ? ChildKind::Missing
                                                                                                : ChildKind::Failed;
        return child;
    }
    const HANDLE handle = toHandle(fd);
    FileKey key;
    std::uint32_t opened = 0;
    if (!keyOf(fd, key, &opened)) {
        // Read before CloseHandle(), which may change the last error.
        child.error = GetLastError();
        CloseHandle(handle);
        return child;
    }
    // The folder's listing and the handle agree, but wine takes both from a host link's target
    // (and would delete the target through the handle): the handle must also be known by the
    // folder's own path and this name.
    const bool sameEntry = key.index == listed.index && isNamedIn(fd, folderFd, listed.name);
    const bool openedReparse = (opened & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (!sameEntry || openedReparse != listed.isReparsePoint()) {
        // Followed after all, or replaced between the look and the open.
        CloseHandle(handle);
        child.kind = ChildKind::ReparsePoint;
        child.error = ERROR_NOT_A_REPARSE_POINT;
        return child;
    }
    child.fd = fd;
    // The reparse attribute is tested first because a junction carries the directory attribute as
    // well and would otherwise pass for a plain folder.
    child.kind = openedReparse                              ? ChildKind::ReparsePoint
                 : (opened & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ChildKind::Folder
                                                            : ChildKind::File;
    return child;
}

std::uint32_t deleteOpened(int fd)
{
    // POSIX semantics take the name away at once, although other handles (the walk's own) are
    // still open, so the folder above can be removed right after; older systems lack them.
    struct {
        DWORD Flags;
    } dispositionEx{FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS
                    | FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE};
    if (SetFileInformationByHandle(toHandle(fd), kDispositionInfoEx, &dispositionEx, sizeof dispositionEx))
        return 0;
    // The older request takes effect when the last handle closes, so the name can remain for a
    // while after success is returned.
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (SetFileInformationByHandle(toHandle(fd), FileDispositionInfo, &disposition, sizeof disposition))
        return 0;
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED)
        return error;
    // A read-only file refuses deletion: what was copied from a CD is read-only.
    FILE_BASIC_INFO basic{};
    // Unless the file proves to be read-only, the refusal had another cause and the original code
    // is returned.
    if (!GetFileInformationByHandleEx(toHandle(fd), FileBasicInfo, &basic, sizeof basic)
        || (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) == 0)
        return error;
    basic.FileAttributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
    // Attributes of 0 mean "leave unchanged" in this call, so a file whose sole attribute was
    // read-only would stay read-only; FILE_ATTRIBUTE_NORMAL clears it.
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(toHandle(fd), FileBasicInfo, &basic, sizeof basic))
        return error;
    return SetFileInformationByHandle(toHandle(fd), FileDispositionInfo, &disposition, sizeof disposition)
               ? 0
               : GetLastError();
}

std::wstring finalPath(int fd)
{
    std::wstring path(MAX_PATH, L'\0');
    // A buffer that is too small yields the needed length including the terminator; success yields
    // it without. For a path of 300 characters the first try returns 301, the string grows to 302,
    // and the second try returns 300 and trims it. If the path grows again in between, the result
    // is empty.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFinalPathNameByHandleW(toHandle(fd), path.data(), DWORD(path.size()), 0);
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
    return {};
}

} // namespace quenlo::win
