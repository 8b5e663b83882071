/*
 * Checks the destination name, streams the source into a temporary in the same folder and lands it
 * under that name. Failures of the Win32 calls become errno values for the result. One err runs
 * through creating, copying and landing, so a failure in one step skips the later ones.
 */
#include "copyfile.h"

#include "tempfile.h"
#include "win32errno.h"
#include "winhandles.h"

#include <cerrno>
#include <windows.h>

namespace quenlo {

FileCopyResult copyFileWithoutReplacing(const QString &source, int folder, const QByteArray &name)
{
    using Outcome = FileCopyResult::Outcome;
    std::wstring at = win::finalPath(folder);
    // A separator in the name would let the joined path lead out of the folder.
    if (at.empty() || name.isEmpty() || name.contains('/') || name.contains('\\'))
        return {Outcome::Failed, EINVAL};
    if (at.back() != L'\\')
        at += L'\\';
    const std::wstring to = at + win::widen(name.toStdString());
    // An existing file stays; a link of that name is replaced by the copy, not written through.
    const DWORD there = GetFileAttributesW(to.c_str());
    const bool link = there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_REPARSE_POINT);
    if (there != INVALID_FILE_ATTRIBUTES && !link)
        return {Outcome::Exists};
    // While this handle is open others may read, rename or delete the source, but an open for
    // writing is refused.
    const HANDLE in = CreateFileW(source.toStdWString().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? Outcome::NoSource : Outcome::Failed, errnoFromWin32(error)};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(in, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(in);
        return {Outcome::Failed, EISDIR};
    }
    tempfile::TempFile out;
    int err = out.create(folder, name.toStdString(), 0);
    char buffer[1 << 16];
    // When create failed the loop is skipped, yet control still reaches the CloseHandle below, so
    // the source handle is released on that path too.
    while (err == 0) {
        DWORD n = 0;
        if (!ReadFile(in, buffer, sizeof buffer, &n, nullptr)) {
            err = errnoFromWin32(GetLastError());
            break;
        }
        // A successful read of zero bytes is the end of the file; an empty source thus lands as an
        // empty file.
        if (n == 0)
            break;
        DWORD written = 0;
        if (!WriteFile(win::toHandle(out.fd()), buffer, n, &written, nullptr) || written != n)
            err = written != n && GetLastError() == 0 ? ENOSPC : errnoFromWin32(GetLastError());
    }
    CloseHandle(in);
    if (err != 0)
        return {Outcome::Failed, err};
    // Only a link is replaced; a file that appeared meanwhile stays.
    err = out.land(link);
    if (err == EEXIST)
        return {Outcome::Exists};
    return {err == 0 ? Outcome::Copied : Outcome::Failed, err};
}

} // namespace quenlo
