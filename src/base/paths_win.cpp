#include "paths.h"
#include "paths_platform.h"

namespace quenlo {

// Not QFile::encodeName: on Windows that is the ANSI code page, which cannot hold every name.

std::string nativepath::encode(const QString &path)
{
    return path.toStdString();
}

QString nativepath::decode(std::string_view path)
{
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

QStringView nativepath::platform::delimiters()
{
    return u"\\/";
}

std::string_view nativepath::platform::byteDelimiters()
{
    return "\\/";
}

// "C:" alone names the drive's current folder, not its root: the delimiter after it stays.
qsizetype nativepath::platform::driveRootLength(QStringView path)
{
    return winpath::driveRoot(path.toString()).isEmpty() ? 0 : 3;
}

} // namespace quenlo
