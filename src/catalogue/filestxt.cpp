/*
 * Puts the byte-level parser behind Qt types: lines are split and placed while still bytes, and
 * each text is decoded from Windows-1251 only as it is handed on.
 */
#include "filestxt.h"

#include "base/codepage.h"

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
    // The message is composed in bytes and then decoded whole, so the item it quotes reads the
    // same as `text`.
    return LevelError{qsizetype(error.level), decode(error.text), decode(error.message())};
}

std::optional<LevelError> parse(QByteArrayView bytes, const std::function<void(int, QString &&)> &add)
{
    const std::optional<core::LevelError> error =
        core::parse(std::string_view(bytes.data(), size_t(bytes.size())),
                    [&](int depth, std::string_view text) { add(depth, decode(text)); });
    if (!error)
        return std::nullopt;
    return LevelError::from(*error);
}

Parsed parse(QByteArrayView bytes)
{
    Parsed result;
    result.levelError = parse(bytes, [&](int depth, QString &&text) {
        result.lines.push_back(Line{depth, std::move(text)});
    });
    return result;
}

} // namespace quenlo::filestxt
