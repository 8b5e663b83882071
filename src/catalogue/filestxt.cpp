/*
 * Bridges the plain C++ catalogue core and Qt: bytes go through core::decodeText and core::parse,
 * and each entry reaches the caller as a QString. The collecting parse is built on the streaming
 * one and also notes the entries Windows-1251 cannot hold.
 */
#include "filestxt.h"

#include "base/codepage.h"

#include <QStringDecoder>

#include <string_view>

namespace quenlo::filestxt {
namespace {

QString decode(std::string_view bytes)
{
    return cp1251::decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

} // namespace

LevelError LevelError::from(const core::LevelError &error)
{
    // Reads the error's bytes as Windows-1251 whatever the file was in; the streaming parse
    // converts its errors by the detected encoding instead.
    return LevelError{qsizetype(error.level), decode(error.text), decode(error.message())};
}

Reading parse(QByteArrayView bytes, const std::function<void(int, QString &&)> &add)
{
    // Must outlive the core::parse call, as text() may view the buffer inside it.
    const core::DecodedText decoded = core::decodeText(std::string_view(bytes.data(), size_t(bytes.size())));
    const auto text = [utf8 = decoded.isUtf8()](std::string_view t) { return utf8 ? fromUtf8(t) : decode(t); };
    Reading reading{decoded.encoding(), decoded.valid(), std::nullopt, {}};
    if (const std::optional<core::LevelError> error =
            core::parse(decoded.text(), [&](int depth, std::string_view entry) { add(depth, text(entry)); }))
        reading.levelError = LevelError{qsizetype(error->level), text(error->text), text(error->message())};
    return reading;
}

Parsed parse(QByteArrayView bytes)
{
    Parsed result;
    // Binds to the base part of `result`, so the assignment below leaves alone the lines its
    // callback has collected.
    Reading &reading = result;
    QStringList unstorable;
    reading = parse(bytes, [&](int depth, QString &&text) {
        // Checked before the move below, which gives the text away.
        if (!cp1251::canEncode(text))
            unstorable.append(text);
        result.lines.push_back(Line{depth, std::move(text)});
    });
    // Has to follow the assignment to `reading`, which replaces the whole base part, this list
    // included.
    result.unstorable = std::move(unstorable);
    return result;
}

QString fromUtf8(std::string_view text)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

QString encodingText(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf8Bom:
        return QStringLiteral("UTF-8 (с меткой BOM)");
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        return QStringLiteral("UTF-16");
    case Encoding::Cp1251:
        break;
    }
    return QStringLiteral("Windows-1251");
}

} // namespace quenlo::filestxt
