/*
 * Replaces a file on Windows by writing a temporary in its folder and renaming that over the old
 * name. The public functions that take a path split it and open the folder before the work reaches
 * writeIn; only writeFileAtomically first resolves a link at the path. Win32 errors are turned
 * into errno values, so callers see the same kind of outcome on either platform.
 */
#include "atomicfile.h"

#include "fd.h"
#include "tempfile.h"
#include "win32errno.h"
#include "winhandles.h"

#include <cerrno>
#include <string>
#include <windows.h>

namespace quenlo {
namespace {

WriteOutcome fail(WriteOutcome::Stage stage, int err)
{
    return {stage, err};
}

bool writeAll(HANDLE file, const char *data, qsizetype size)
{
    while (size > 0) {
        // WriteFile counts in 32 bits, so larger data goes in pieces: 2.5 GiB takes writes of 1, 1
        // and 0.5 GiB.
        const DWORD chunk = DWORD(std::min<qsizetype>(size, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr))
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// What a link or junction at `path` leads to, so the file it names is replaced, not the link.
QString resolvedTarget(const QString &path)
{
    const std::wstring wide = path.toStdWString();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    // No access rights are needed to ask for the final path; backup semantics let a folder be
    // opened too.
    const HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return path;
    std::wstring buffer(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(h, buffer.data(), DWORD(buffer.size()), VOLUME_NAME_DOS);
    CloseHandle(h);
    // When the buffer is too small, n is the size needed, so n must stay below the buffer size.
    // Any failure falls back to the path as given.
    return n > 0 && n < buffer.size() ? QString::fromWCharArray(buffer.data(), qsizetype(n)) : path;
}

// The folder part (a drive root keeps its "\") and the last name.
std::pair<QString, QString> splitPath(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (cut < 0)
        return {QStringLiteral("."), path};
    // Cutting "C:\a.txt" to "C:" would name the drive's current folder, so the root keeps its
    // separator: "C:\" and "a.txt".
    const bool root = cut == 2 && path[1] == u':';
    return {path.left(root ? cut + 1 : cut), path.mid(cut + 1)};
}

Fd openFolder(const QString &folder, int &err)
{
    std::uint32_t error = 0;
    Fd fd(win::openFolderPath(folder.toStdWString(), error));
    err = fd.valid() ? 0 : errnoFromWin32(error);
    return fd;
}

// `name` in `folder`, whatever is there unless it is a file that may not be written.
WriteOutcome writeIn(int folder, const QByteArray &name, QByteArrayView data)
{
    // The attribute query takes a path, so the open folder's path is asked for first.
    std::wstring at = win::finalPath(folder);
    if (at.empty())
        return fail(WriteOutcome::Create, EBADF);
    if (at.back() != L'\\')
        at += L'\\';
    const DWORD attributes = GetFileAttributesW((at + win::widen(name.toStdString())).c_str());
    // A link is not examined further: the rename takes its place, whatever it points at.
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return fail(WriteOutcome::Create, EISDIR);
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return fail(WriteOutcome::Create, EACCES);
    }
    tempfile::removeLeftovers(folder, name.toStdString());
    tempfile::TempFile temp;
    if (const int err = temp.create(folder, name.toStdString(), 0))
        return fail(WriteOutcome::Create, err);
    if (!writeAll(win::toHandle(temp.fd()), data.data(), data.size()))
        return fail(WriteOutcome::Write, lastErrno());
    // A write-through rename over the old file (or a link of that name): whole or not at all.
    if (const int err = temp.land(true))
        return fail(err == EACCES ? WriteOutcome::Create : WriteOutcome::Write, err);
    return {};
}

} // namespace

WriteOutcome writeFileAtomically(const QString &path, QByteArrayView data)
{
    const auto [dir, base] = splitPath(resolvedTarget(path));
    int err = 0;
    const Fd folder = openFolder(dir, err);
    if (!folder.valid())
        return fail(WriteOutcome::Create, err);
    return writeIn(folder.get(), base.toUtf8(), data);
}

WriteOutcome replaceFileAt(int folder, const QByteArray &name, QByteArrayView data)
{
    // Both separators are refused, because Windows takes either and the name is joined to a path.
    if (name.isEmpty() || name.contains('/') || name.contains('\\'))
        return fail(WriteOutcome::Create, EINVAL);
    return writeIn(folder, name, data);
}

WriteOutcome replaceFileInFolder(const QString &path, QByteArrayView data)
{
    // No resolving here: a link at the last name is to be replaced.
    const auto [dir, base] = splitPath(path);
    int err = 0;
    const Fd folder = openFolder(dir, err);
    if (!folder.valid())
        return fail(WriteOutcome::Create, err);
    return replaceFileAt(folder.get(), base.toUtf8(), data);
}

} // namespace quenlo
