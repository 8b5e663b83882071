#include "paths.h"

namespace quenlo {
namespace {

bool isDelimiter(QChar c, QStringView delimiters) { return delimiters.contains(c); }

qsizetype lastDelimiter(const QString &path, QStringView delimiters)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isDelimiter(path[i], delimiters))
            return i;
    return -1;
}

QString folderPartIn(const QString &path, QStringView delimiters, QChar separator)
{
    qsizetype i = lastDelimiter(path, delimiters);
    if (i < 0)
        return QString();
    if (i > 0 && path[i] == separator && !isDelimiter(path[i - 1], delimiters))
        return path.left(i);
    return path.left(i + 1);
}

QString fileNameIn(const QString &path, QStringView delimiters)
{
    return path.mid(lastDelimiter(path, delimiters) + 1);
}

QString directoryIn(const QString &path, QStringView delimiters)
{
    return path.left(lastDelimiter(path, delimiters) + 1);
}

constexpr QStringView kWindowsDelimiters = u"\\:";
constexpr QStringView kNativeDelimiters = u"/";

} // namespace

QString winpath::folderPart(const QString &path) { return folderPartIn(path, kWindowsDelimiters, u'\\'); }
QString winpath::fileName(const QString &path) { return fileNameIn(path, kWindowsDelimiters); }
QString winpath::directoryWithDelimiter(const QString &path) { return directoryIn(path, kWindowsDelimiters); }
QString winpath::toNative(const QString &path)
{
    QString native = path;
    native.replace(u'\\', u'/');
    return native;
}

QString nativepath::folderPart(const QString &path) { return folderPartIn(path, kNativeDelimiters, u'/'); }
QString nativepath::fileName(const QString &path) { return fileNameIn(path, kNativeDelimiters); }
QString nativepath::directoryWithDelimiter(const QString &path) { return directoryIn(path, kNativeDelimiters); }

} // namespace quenlo
