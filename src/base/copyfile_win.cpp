/*
 * Copies a file in 64 KB pieces into a TempFile in the open folder and lands it on the final name
 * once every byte is written. The folder's path is looked up only to see what already stands at
 * that name.
 */
#include "copyfile.h"

#include "tempfile.h"
#include "winhandles.h"

#include <windows.h>

namespace quenlo {

bool copyFileWithoutReplacing(const QString &source, int folder, const QByteArray &name)
{
    std::wstring at = win::finalPath(folder);
    // The name is appended to the folder's path below, so a separator in it could lead to another
    // folder.
    if (at.empty() || name.isEmpty() || name.contains('/') || name.contains('\\'))
        return false;
    if (at.back() != L'\\')
        at += L'\\';
    const std::wstring to = at + win::widen(name.toStdString());
    // An existing file stays; a link of that name is replaced by the copy, not written through.
    const DWORD there = GetFileAttributesW(to.c_str());
    const bool link = there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_REPARSE_POINT);
    if (there != INVALID_FILE_ATTRIBUTES && !link)
        return false;
    // Writers are not shared, so the open fails while another program has the file open for
    // writing.
    const HANDLE in = CreateFileW(source.toStdWString().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(in, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(in);
        return false;
    }
    tempfile::TempFile out;
    bool ok = out.create(folder, name.toStdString(), 0) == 0;
    char buffer[1 << 16];
    while (ok) {
        DWORD n = 0;
        if (!ReadFile(in, buffer, sizeof buffer, &n, nullptr)) {
            ok = false;
            break;
        }
        // A successful read of zero bytes is the end of the file.
        if (n == 0)
            break;
        DWORD written = 0;
        ok = WriteFile(win::toHandle(out.fd()), buffer, n, &written, nullptr) && written == n;
    }
    CloseHandle(in);
    if (!ok)
        return false;
    // Only a link is replaced; a file that appeared meanwhile stays.
    return out.land(link) == 0;
}

} // namespace quenlo
