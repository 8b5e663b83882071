/*
 * Splits, joins and compares paths purely as text, without asking the disk. The Windows-style and
 * native functions share the helpers of the unnamed namespace, which take their delimiters as an
 * argument; the native callers fetch theirs from the platform functions. The functions from join
 * onwards work with "/" alone, whatever the platform delimits with.
 */
#include "paths.h"
#include "paths_platform.h"

namespace quenlo {
namespace {

bool isDelimiter(QChar c, QStringView delimiters)
{
    return delimiters.contains(c);
}

qsizetype lastDelimiter(const QString &path, QStringView delimiters)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isDelimiter(path[i], delimiters))
            return i;
    return -1;
}

// A root's delimiter stays: a leading one, one after another delimiter (or after a drive,
// `rootLength`), and one that is not a separator (the ":" of "C:").
QString folderPartIn(const QString &path, QStringView delimiters, QStringView separators, qsizetype rootLength)
{
    qsizetype i = lastDelimiter(path, delimiters);
    if (i < 0)
        return QString();
    // The last delimiter lies within the root: "C:\Disc" with a root length of 3 has it at index
    // 2, so "C:\" comes back whole.
    if (i < rootLength)
        return path.left(rootLength);
    // A lone separator between names is dropped, so "a/b" gives "a". In "C:\Disc" the character
    // before the backslash is ":", itself a delimiter, so the backslash stays even with a root
    // length of 0.
    if (i > 0 && separators.contains(path[i]) && !isDelimiter(path[i - 1], delimiters))
        return path.left(i);
    return path.left(i + 1);
}

QString fileNameIn(const QString &path, QStringView delimiters)
{
    // Without a delimiter the index is -1, so this takes the text from 0, the whole path;
    // directoryIn gets length 0 and returns nothing.
    return path.mid(lastDelimiter(path, delimiters) + 1);
}

QString directoryIn(const QString &path, QStringView delimiters)
{
    return path.left(lastDelimiter(path, delimiters) + 1);
}

constexpr QStringView kWindowsDelimiters = u"\\:";

} // namespace

QString winpath::folderPart(const QString &path)
{
    return folderPartIn(path, kWindowsDelimiters, u"\\", 0);
}
QString winpath::fileName(const QString &path)
{
    return fileNameIn(path, kWindowsDelimiters);
}
QString winpath::directoryWithDelimiter(const QString &path)
{
    return directoryIn(path, kWindowsDelimiters);
}
QString winpath::withSlashes(const QString &path)
{
    QString native = path;
    native.replace(u'\\', u'/');
    return native;
}

QString winpath::driveRoot(const QString &path)
{
    // The size test must come first, since it guards the indexed reads that follow.
    if (path.size() < 3 || path[1] != u':' || (path[2] != u'\\' && path[2] != u'/'))
        return QString();
    const char16_t letter = path[0].toUpper().unicode();
    if (letter < u'A' || letter > u'Z')
        return QString();
    return QString(QChar(letter)) + QStringLiteral(":\\");
}

QString nativepath::folderPart(const QString &path)
{
    return folderPartIn(path, platform::delimiters(), platform::delimiters(), platform::driveRootLength(path));
}
QString nativepath::fileName(const QString &path)
{
    return fileNameIn(path, platform::delimiters());
}
QString nativepath::directoryWithDelimiter(const QString &path)
{
    return directoryIn(path, platform::delimiters());
}

std::string nativepath::fileName(const std::string &path)
{
    const auto slash = path.find_last_of(platform::byteDelimiters());
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool nativepath::isRoot(const QString &folder)
{
    // A root is a path that folderPart leaves unchanged: "/" gives "/", but "/a" gives "/" too and
    // so differs from itself. Empty text would also come back unchanged, hence the separate test.
    return !folder.isEmpty() && folderPart(folder) == folder;
}

QString nativepath::join(const QString &folder, const QString &name)
{
    return folder == u'/' ? u'/' + name : folder + u'/' + name;
}

std::string nativepath::join(const std::string &folder, std::string_view name)
{
    // The root adds nothing here, because the "/" appended next already stands for it.
    std::string path = folder == "/" ? std::string() : folder;
    path += '/';
    path += name;
    return path;
}

QString nativepath::parent(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    qsizetype end = slash;
    // A run of slashes counts as one: in "a//b" the last slash is at 2 and end steps back to 1,
    // leaving "a". Reaching 0 means only slashes came before the name, so the parent is the root.
    while (end > 0 && path[end - 1] == u'/')
        --end;
    return end == 0 ? QStringLiteral("/") : path.left(end);
}

std::string nativepath::parent(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // Searches backwards from the slash over the whole run; npos means that nothing but slashes
    // precedes the name.
    const auto end = path.find_last_not_of('/', slash);
    return end == std::string::npos ? "/" : path.substr(0, end + 1);
}

std::string nativepath::withoutTrailingSlashes(std::string path)
{
    // The size test keeps the last character, so "///" ends as "/" and not as empty text.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool nativepath::isInside(QStringView path, QStringView folder)
{
    // Past this test the path is longer than the folder, which keeps the index below in range.
    if (path == folder || !path.startsWith(folder))
        return false;
    // The next character must be a slash, or "/ab" would count as inside "/a". A folder that ends
    // in "/" has matched its slash already.
    return folder.endsWith(u'/') || path[folder.size()] == u'/';
}

bool nativepath::isAtOrInside(QStringView path, QStringView folder)
{
    return path == folder || isInside(path, folder);
}

bool nativepath::isAtOrInside(std::string_view path, std::string_view folder)
{
    if (path == folder)
        return true;
    if (!path.starts_with(folder))
        return false;
    return folder.ends_with('/') || (path.size() > folder.size() && path[folder.size()] == '/');
}

QStringList nativepath::components(const QString &path)
{
    return path.split(u'/', Qt::SkipEmptyParts);
}

} // namespace quenlo
