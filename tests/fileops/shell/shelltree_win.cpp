/*
 * Lists a folder tree with the Win32 search calls and reads or sets modification times through
 * handles. The walk fills one shared map, keyed by the path relative to the root, so trees in
 * different places can compare equal. Times are converted between ticks since 1601 and Unix time,
 * and reading and setting open the path in the same way.
 */
#include "shelltree.h"

#include <QFile>

#include <windows.h>

namespace quenlo::testing {
namespace {

std::wstring wide(const QByteArray &path)
{
    return QFile::decodeName(path).toStdWString();
}

QByteArray readAll(const QByteArray &path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// Reparse points are listed, never entered: a junction must not bring its target into the tree.
void walk(const QByteArray &root, const QByteArray &relative, QMap<QByteArray, QByteArray> &tree)
{
    const QByteArray folder = relative.isEmpty() ? root : root + '/' + relative;
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(wide(folder + "/*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // The search call has already filled in the first entry, so it is handled before the next is
    // asked for.
    do {
        const QByteArray name = QString::fromWCharArray(found.cFileName).toUtf8();
        if (name == "." || name == "..")
            continue;
        const QByteArray rel = relative.isEmpty() ? name : relative + '/' + name;
        const DWORD attributes = found.dwFileAttributes;
        const QByteArray mode = (attributes & FILE_ATTRIBUTE_READONLY) ? "ro" : "rw";
        // This test comes before the one for folders because a junction has both attributes;
        // dwReserved0 holds the tag only when this attribute is set.
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            tree[rel] = "link " + QByteArray::number(quint32(found.dwReserved0), 16);
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            tree[rel] = "dir " + mode;
            walk(root, rel, tree);
        } else {
            tree[rel] = "file " + mode + ' ' + readAll(root + '/' + rel);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// 100-nanosecond ticks since 1601 and nanoseconds since 1970.
constexpr qint64 kEpochTicks = 116444736000000000;

HANDLE openForTimes(const QByteArray &path, DWORD access)
{
    // Backup semantics is what lets CreateFileW open a folder; the reparse flag opens a link
    // itself rather than its target.
    return CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

} // namespace

QMap<QByteArray, QByteArray> treeOf(const QByteArray &root)
{
    QMap<QByteArray, QByteArray> tree;
    walk(root, QByteArray(), tree);
    return tree;
}

qint64 modifiedNs(const QByteArray &path)
{
    const HANDLE file = openForTimes(path, FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    FILETIME written{};
    const bool ok = GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    if (!ok)
        return -1;
    const qint64 ticks = (qint64(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    // One tick is 100 ns: kEpochTicks + 10000000 gives 1000000000 ns, one second after the start
    // of 1970.
    return (ticks - kEpochTicks) * 100;
}

bool setModified(const QByteArray &path, qint64 seconds)
{
    const HANDLE file = openForTimes(path, FILE_WRITE_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const qint64 ticks = seconds * 10000000 + kEpochTicks;
    // FILETIME takes the 64-bit count as a low and a high half.
    const FILETIME written{DWORD(ticks & 0xffffffff), DWORD(ticks >> 32)};
    const bool ok = SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    return ok;
}

} // namespace quenlo::testing
