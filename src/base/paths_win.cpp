#include "paths.h"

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

} // namespace quenlo
