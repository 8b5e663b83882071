#include "paths.h"
#include "paths_platform.h"

#include <QFile>

namespace quenlo {

std::string nativepath::encode(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString nativepath::decode(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

QStringView nativepath::platform::delimiters()
{
    return u"/";
}

std::string_view nativepath::platform::byteDelimiters()
{
    return "/";
}

// "/" is the only root, and a leading delimiter is kept anyway.
qsizetype nativepath::platform::driveRootLength(QStringView)
{
    return 0;
}

} // namespace quenlo
