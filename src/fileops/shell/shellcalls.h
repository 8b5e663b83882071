#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <string>

// Our stand-in for the two Windows shell calls the program makes: the file-operation record
// with the shell's own function and flag values, and the request to open a path.
namespace quenlo::shell {

using WindowHandle = quintptr;

inline constexpr unsigned FO_COPY = 2;
inline constexpr unsigned FO_DELETE = 3;

inline constexpr quint16 FOF_MULTIDESTFILES = 0x0001;
inline constexpr quint16 FOF_RENAMEONCOLLISION = 0x0008;
inline constexpr quint16 FOF_NOCONFIRMATION = 0x0010;
inline constexpr quint16 FOF_ALLOWUNDO = 0x0040;
inline constexpr quint16 FOF_FILESONLY = 0x0080;

inline constexpr int SW_SHOWNORMAL = 1;

// SHFILEOPSTRUCTA. The path lists are in the shell's form (see pathlist.h); pTo is null for a
// deletion. hNameMappings and lpszProgressTitle are carried but never used.
struct FileOperation {
    WindowHandle hwnd = 0;
    unsigned wFunc = 0;
    QString pFrom;
    std::optional<QString> pTo;
    quint16 fFlags = 0;
    bool fAnyOperationsAborted = false;
    void *hNameMappings = nullptr;
    const char *lpszProgressTitle = nullptr;
    // Not the shell's: a folder that holds every destination, below which our copy engine
    // reaches nothing through a link. The Windows shell copies by path and ignores it.
    QString confinedTo;
};

// The arguments of ShellExecuteA.
struct ExecuteRequest {
    WindowHandle hwnd = 0;
    std::optional<QString> operation; // none: the default action for the path
    QString file;
    QString parameters;
    QString directory;
    int showCommand = SW_SHOWNORMAL;
};

// A folder the caller holds open, deleted permanently and without a question through its
// descriptors, so that nothing can be put in its place between the caller's check and the
// deletion. With `error` set the folder could not be reached, and only the error window shows.
struct OpenedFolderDelete {
    WindowHandle hwnd = 0;
    int parentFd = -1;
    int folderFd = -1;
    std::string name; // in the parent
    std::string path; // for the windows
    int error = 0;
};

// What carries the calls out. The desktop shell is the real one; tests put their own in place.
class Shell {
public:
    virtual ~Shell() = default;
    // 0 on success, as SHFileOperationA; returns only when all the work is done.
    virtual int fileOperation(FileOperation &operation) = 0;
    // Above 32 on success, as ShellExecuteA.
    virtual qintptr execute(const ExecuteRequest &request) = 0;
    // 0 on success. By default the desktop shell's.
    virtual int deleteOpenedFolder(const OpenedFolderDelete &request);
};

int SHFileOperation(FileOperation &operation);
qintptr ShellExecute(const ExecuteRequest &request);
int DeleteOpenedFolder(const OpenedFolderDelete &request);

// Test seam: calls go to `shell` until it is reset with nullptr (the desktop shell again).
void setShell(Shell *shell);

} // namespace quenlo::shell
