#include "nativename.h"

namespace quenlo {

// Not QFile::encodeName: that is the ANSI code page on Windows, which cannot hold every name.

std::string encodeNativeName(const QString &path)
{
    return path.toStdString();
}

QString decodeNativeName(const std::string &path)
{
    return QString::fromStdString(path);
}

} // namespace quenlo
