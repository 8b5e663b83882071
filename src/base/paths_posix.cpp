#include "paths.h"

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

} // namespace quenlo
