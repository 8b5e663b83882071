#include "codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quenlo::cp1251 {

static constexpr const char *kName = "windows-1251";

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(kName, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

std::optional<QByteArray> encode(QStringView text)
{
    QStringEncoder encoder(kName, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

bool canEncode(QStringView text)
{
    return encode(text).has_value();
}

} // namespace quenlo::cp1251
