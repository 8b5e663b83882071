/*
 * Decodes a whole byte array in one stateless call, carrying nothing between calls.
 */
#include "codepage_platform.h"

#include <QStringDecoder>

namespace quenlo::cp1251 {

QString decodeWithSystemCodec(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace quenlo::cp1251
