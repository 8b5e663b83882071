#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Windows only. Folders and files opened relative to a folder handle, as openat does, without
// following junctions, symbolic links or other reparse points. Plain C++ on the Win32 and NT
// calls: the handles travel as the `int` of quenlo::Fd, which is lossless because Windows keeps
// handle values within 32 bits (sign-extended) for 32- and 64-bit processes alike.
namespace quenlo::win {

using Handle = void *;

Handle toHandle(int fd);
int fromHandle(Handle handle); // -1 for INVALID_HANDLE_VALUE or null

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// What a file or folder is, whatever its path.
struct FileKey {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileKey &) const = default;
};

// An entry as its folder lists it.
struct Entry {
    std::wstring name;
    std::uint32_t attributes = 0;
    std::uint64_t index = 0; // file id within the volume
    std::uint64_t size = 0;
    bool isFolder() const;
    bool isReparsePoint() const;
};

// Opens `path` (reparse points in it followed: the user's choice) as a folder handle that can
// list. -1 with `error` (a Win32 code) set on failure.
int openFolderPath(const std::wstring &path, std::uint32_t &error);

// The key of an open handle and its attributes; false when the system cannot tell.
bool keyOf(int fd, FileKey &key, std::uint32_t *attributes = nullptr);

// Every entry of the open folder but "." and "..". False with `error` set when listing failed
// part-way; what was read stays in `entries`.
bool listFolder(int folderFd, std::vector<Entry> &entries, std::uint32_t &error);

// The entry `name` of the open folder, as the folder lists it.
bool findEntry(int folderFd, const std::wstring &name, Entry &entry, std::uint32_t &error);

enum class ChildKind { Folder, File, ReparsePoint, Missing, Failed };

struct OpenedChild {
    int fd = -1;
    ChildKind kind = ChildKind::Failed;
    std::uint32_t error = 0;
};

// Opens `name` in the open folder without following it. The handle is only returned when it is
// the very entry the folder lists under that name: a system that follows a link despite being
// told not to (wine on a host link) gives a handle of something else, and that is refused as a
// reparse point. `access`: extra rights (DELETE, FILE_LIST_DIRECTORY); `wantReparsePoint` opens
// a reparse point itself instead of refusing it.
OpenedChild openChild(int folderFd, const std::wstring &name, std::uint32_t access, bool wantReparsePoint = false);

// Deletes what the handle holds (a folder only when empty); 0 or a Win32 code. The handle must
// have been opened with DELETE.
std::uint32_t deleteOpened(int fd);

// The path the system knows the open handle by ("\\?\C:\a\b"); empty when it cannot tell.
std::wstring finalPath(int fd);

} // namespace quenlo::win
