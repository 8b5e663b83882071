/*
 * Turns away folders, opens the file with full sharing and reads it in 64 KiB chunks into a local
 * buffer, handed to the caller only at the end of the file.
 */
#include "readfile.h"

#include "win32errno.h"

#include <cerrno>
#include <windows.h>

namespace quenlo {

int readWholeFile(const QString &path, QByteArray &bytes, qint64 most)
{
    const std::wstring name = path.toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // Asked first because CreateFileW, opened this way, refuses a folder with an access error. A
    // failed query is no error yet: the open below reports it.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return EISDIR;
    // Others may go on reading, writing or renaming it, as they may on Linux.
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lastErrno();
    QByteArray data;
    LARGE_INTEGER size{};
    // A failed size query only skips the early limit check and the reservation; the loop still
    // enforces `most`.
    const bool sized = GetFileSizeEx(file, &size);
    if (sized && most >= 0 && size.QuadPart > most) {
        CloseHandle(file);
        return EFBIG;
    }
    if (sized && size.QuadPart > 0)
        data.reserve(qsizetype(size.QuadPart));
    char chunk[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &n, nullptr)) {
            // Taken before CloseHandle, which may overwrite the thread's last error.
            const int err = lastErrno();
            CloseHandle(file);
            return err;
        }
        if (n == 0)
            break;
        if (most >= 0 && data.size() + qint64(n) > most) { // grown since
            CloseHandle(file);
            return EFBIG;
        }
        data.append(chunk, qsizetype(n));
    }
    CloseHandle(file);
    bytes = std::move(data);
    return 0;
}

} // namespace quenlo
