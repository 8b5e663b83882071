/*
 * Converts names through QFile's own encoding for local files, with a QByteArray in between.
 */
#include "nativename.h"

#include <QFile>

namespace quenlo {

std::string encodeNativeName(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString decodeNativeName(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace quenlo
