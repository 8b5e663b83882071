#include "appfiles.h"

#include "base/appdir.h"
#include "base/atomicfile.h"
#include "base/codepage.h"
#include "base/error.h"
#include "base/readfile.h"

namespace quenlo::appfiles {

QString listPath() { return AppDir() + QStringLiteral("list"); }
QString sizePath() { return AppDir() + QStringLiteral("Size"); }

QStringList splitList(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArrayView text = nul >= 0 ? bytes.first(nul) : bytes;
    QStringList items;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        items.append(cp1251::decode(text.sliced(pos, end - pos)));
        pos = end;
        if (pos < n && text[pos] == '\r')
            ++pos;
        if (pos < n && text[pos] == '\n')
            ++pos;
    }
    return items;
}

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
    const QString path = listPath();
    QByteArray bytes;
    if (const int err = readWholeFile(path, bytes))
        throw RuntimeError(cannotOpenText(path, err));
    return splitList(bytes);
}

void SaveList(const QStringList &items)
{
    const QString path = listPath();
    const WriteOutcome outcome = writeFileAtomically(path, joinList(items));
    if (outcome.stage == WriteOutcome::Create)
        throw RuntimeError(cannotCreateText(path, outcome.error));
    if (outcome.stage == WriteOutcome::Write)
        throw RuntimeError(QStringLiteral("Stream write error"));
}

void WriteSizeFile(const QString &text)
{
    const auto bytes = cp1251::encode(text);
    if (!bytes)
        throw RuntimeError(QStringLiteral("Размер диска содержит символы, которые нельзя записать в файл Size"));
    const QString path = sizePath();
    const WriteOutcome outcome = writeFileAtomically(path, *bytes + "\r\n");
    if (!outcome.ok())
        raiseIoError(outcome.error, path);
}

QString ReadSizeFile()
{
    const QString path = sizePath();
    QByteArray bytes;
    if (const int err = readWholeFile(path, bytes))
        raiseIoError(err, path);
    return firstSizeLine(bytes);
}

} // namespace quenlo::appfiles
