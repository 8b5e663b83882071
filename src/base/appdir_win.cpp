#include "appdir_platform.h"

#include "appdir.h"
#include "win32errno.h"

#include <QFileInfo>

#include <cerrno>
#include <vector>
#include <windows.h>

namespace quenlo::appdir_platform {
namespace {

std::wstring wide(const QString &path)
{
    return path.toStdWString();
}

} // namespace

QString executableFolder()
{
    // Up to and including the last "\" or ":" of the executable's own path; long paths included.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0)
            return QString();
        if (n < buffer.size()) {
            const QString path = QString::fromWCharArray(buffer.data(), qsizetype(n));
            const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u':'));
            return path.left(cut + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

QChar separator()
{
    return u'\\';
}

bool mayWrite(const QString &folder)
{
    // Access rights of Program Files are decided by its ACL, which no attribute shows: try it.
    // The probe is created new and vanishes with its handle, so it never meets a file of ours.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QString probe = folder + QStringLiteral(".quenlo-probe-%1").arg(GetTickCount64() + attempt, 0, 36);
        const HANDLE h = CreateFileW(wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

QString userFolder()
{
    return userFilesDirForAppData(qEnvironmentVariable("APPDATA"));
}

bool exists(const QString &path)
{
    if (GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const DWORD err = GetLastError();
    return err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND;
}

int makeUserFolder(const QString &folder)
{
    // %APPDATA% itself may be missing in a fresh profile: each level after the drive root.
    for (qsizetype sep = folder.indexOf(u'\\', 3); sep >= 0; sep = folder.indexOf(u'\\', sep + 1)) {
        if (!CreateDirectoryW(wide(folder.left(sep)).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return lastErrno();
    }
    const DWORD attributes = GetFileAttributesW(wide(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastErrno();
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ENOTDIR;
}

} // namespace quenlo::appdir_platform
