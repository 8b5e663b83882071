#include "atomicfile.h"
#include "atomicfile_names.h"
#include "win32errno.h"

#include <QRandomGenerator>

#include <cerrno>
#include <string>
#include <windows.h>

namespace quenlo {
namespace {

WriteOutcome fail(WriteOutcome::Stage stage, int err)
{
    return {stage, err};
}

std::wstring wide(const QString &path)
{
    return path.toStdWString();
}

bool writeAll(HANDLE file, const char *data, qsizetype size)
{
    while (size > 0) {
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
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    const HANDLE h = CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return path;
    wchar_t buffer[32768];
    const DWORD n = GetFinalPathNameByHandleW(h, buffer, DWORD(std::size(buffer)), VOLUME_NAME_DOS);
    CloseHandle(h);
    return n > 0 && n < std::size(buffer) ? QString::fromWCharArray(buffer, qsizetype(n)) : path;
}

void removeStaleTemps(const QString &dir, const QString &base)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(wide(dir + u'.' + base + QStringLiteral(".*")).c_str(), FindExInfoBasic,
                                           &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    const QByteArray baseBytes = base.toUtf8();
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const QString name = QString::fromWCharArray(found.cFileName);
        if (isTempOf(name.toUtf8().constData(), baseBytes))
            DeleteFileW(wide(dir + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

} // namespace

WriteOutcome writeFileAtomically(const QString &path, QByteArrayView data)
{
    const QString target = resolvedTarget(path);

    bool exists = false;
    const DWORD attributes = GetFileAttributesW(wide(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return fail(WriteOutcome::Create, EISDIR);
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return fail(WriteOutcome::Create, EACCES);
        exists = true;
    }

    const qsizetype cut = std::max({target.lastIndexOf(u'\\'), target.lastIndexOf(u'/'), target.lastIndexOf(u':')});
    const QString dir = target.left(cut + 1);
    const QString base = target.mid(cut + 1);

    removeStaleTemps(dir, base);

    QString temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = dir + u'.' + base + u'.' + QString::number(QRandomGenerator::global()->generate(), 36);
        file = CreateFileW(wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE)
        return fail(WriteOutcome::Create, lastErrno());

    auto abandon = [&](WriteOutcome::Stage stage, int err) {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        DeleteFileW(wide(temp).c_str());
        return fail(stage, err);
    };

    if (!writeAll(file, data.data(), data.size()) || !FlushFileBuffers(file))
        return abandon(WriteOutcome::Write, lastErrno());
    const bool closed = CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    if (!closed)
        return abandon(WriteOutcome::Write, lastErrno());

    // ReplaceFileW keeps the old file's attributes and security; where the file system cannot
    // do that, a write-through rename replaces it whole all the same.
    bool replaced = exists
                    && ReplaceFileW(wide(target).c_str(), wide(temp).c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                    nullptr, nullptr);
    if (!replaced)
        replaced =
            MoveFileExW(wide(temp).c_str(), wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced)
        return abandon(WriteOutcome::Create, lastErrno());
    return {};
}

} // namespace quenlo
