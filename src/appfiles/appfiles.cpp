/*
 * Reads and writes two small text files in the Windows-1251 code page: a list with one item a
 * line, and a single line holding a size. Parsing, joining and merging work on bytes and strings
 * alone, while the load and save functions add paths, file access and the errors thrown as
 * exceptions. A save prepares the folder before it writes. SaveListMerged ties these together by
 * reading, merging and saving under one lock.
 */
#include "appfiles.h"

#include "base/appdir.h"
#include "base/atomicfile.h"
#include "base/codepage.h"
#include "base/error.h"
#include "base/folderlock.h"
#include "base/readfile.h"
#include "catalogue/core/filestxtcore.h"

#include <QFileInfo>

namespace quenlo::appfiles {

QString listPath()
{
    return appFileForWriting(QStringLiteral("list"));
}
QString sizePath()
{
    return appFileForWriting(QStringLiteral("Size"));
}

QStringList splitList(QByteArrayView bytes)
{
    // The same lines as Files.txt, so a list edited by hand reads as a catalogue would.
    using namespace filestxt::core;
    LineSplitter lines(beforeNul(std::string_view(bytes.data(), size_t(bytes.size()))));
    QStringList items;
    while (const std::optional<std::string_view> line = lines.next())
        items.append(cp1251::decode(QByteArrayView(line->data(), qsizetype(line->size()))));
    return items;
}

// Every item ends with CR LF, the last one too, and an empty list gives an empty file.
QByteArray joinList(const QStringList &items)
{
    QByteArray bytes;
    for (const QString &item : items) {
        // Items reach the list only through checks that they fit the code page.
        bytes += cp1251::encode(item).value_or(QByteArray());
        bytes += "\r\n";
    }
    return bytes;
}

// With A, B, C on disk, A, B loaded and A, D mine, the result is A, C, D: B was removed here, C
// was added elsewhere, D is new here. Disk order is kept and additions go to the end.
QStringList mergeList(const QStringList &onDisk, const QStringList &loaded, const QStringList &mine)
{
    QStringList merged;
    // The match is exact, so changing only an item's letter case counts as removing the old
    // spelling and adding the new one.
    for (const QString &item : onDisk)
        if (!loaded.contains(item) || mine.contains(item))
            merged << item;
    for (const QString &item : mine)
        if (!loaded.contains(item) && !merged.contains(item, Qt::CaseInsensitive))
            merged << item;
    return merged;
}

// For example, "650" CR LF "700" gives "650", and "6" CR "50" also gives "650", because a lone CR
// is skipped.
QString firstSizeLine(QByteArrayView bytes)
{
    QByteArray line;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\x1a' || c == '\n')
            break;
        if (c == '\r') {
            if (i + 1 < n && bytes[i + 1] == '\n')
                break;
            continue;
        }
        line += c;
    }
    return cp1251::decode(line);
}

QStringList LoadList()
{
    const QString path = appFileForReading(QStringLiteral("list"));
    QByteArray bytes;
    if (const int err = readWholeFile(path, bytes))
        throw RuntimeError(cannotOpenText(path, err));
    return splitList(bytes);
}

void SaveList(const QStringList &items)
{
    const QString path = listPath();
    if (const int err = prepareAppFileWrite())
        throw RuntimeError(cannotCreateText(path, err));
    // The stage that failed picks the message: a file that could not be created names its path and
    // the system's reason, a failed write does not.
    const WriteOutcome outcome = writeFileAtomically(path, joinList(items));
    if (outcome.stage == WriteOutcome::Create)
        throw RuntimeError(cannotCreateText(path, outcome.error));
    if (outcome.stage == WriteOutcome::Write)
        throw RuntimeError(QStringLiteral("Stream write error"));
}

QStringList SaveListMerged(const QStringList &loaded, const QStringList &items)
{
    const QString path = listPath();
    if (const int err = prepareAppFileWrite())
        throw RuntimeError(cannotCreateText(path, err));
    // Saves are short: a window waits for another's rather than lose it.
    FolderLock lock;
    // The lock is taken before the read, so that another window's merged save does not fall
    // between reading the list and writing it.
    lock.takeWaiting(QFileInfo(path).absolutePath(), 5000);
    QStringList merged = items;
    QByteArray bytes;
    // When the list cannot be read, for instance before the first save, this window's items are
    // saved as they are.
    if (readWholeFile(path, bytes) == 0)
        merged = mergeList(splitList(bytes), loaded, items);
    SaveList(merged);
    // The caller needs this result as its next `loaded`; with the old one, items merged in from
    // disk would look like additions made elsewhere.
    return merged;
}

void WriteSizeFile(const QString &text)
{
    // Encoding comes before any file work, so text that does not fit the code page leaves the
    // existing file untouched.
    const auto bytes = cp1251::encode(text);
    if (!bytes)
        throw RuntimeError(QStringLiteral("Размер диска содержит символы, которые нельзя записать в файл Size"));
    const QString path = sizePath();
    if (const int err = prepareAppFileWrite())
        raiseIoError(err, path);
    const WriteOutcome outcome = writeFileAtomically(path, *bytes + "\r\n");
    if (!outcome.ok())
        raiseIoError(outcome.error, path);
}

QString ReadSizeFile()
{
    const QString path = appFileForReading(QStringLiteral("Size"));
    QByteArray bytes;
    if (const int err = readWholeFile(path, bytes))
        raiseIoError(err, path);
    return firstSizeLine(bytes);
}

} // namespace quenlo::appfiles
