#include "filestxt.h"

#include "base/codepage.h"
#include "catalogue/core/filestxtcore.h"

#include <string_view>

namespace quenlo::filestxt {
namespace {

QString decode(std::string_view bytes)
{
    return cp1251::decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

} // namespace

QString LevelError::message() const
{
    return QStringLiteral("Invalid level (%1) for item \"%2\"").arg(QString::number(level), text);
}

std::optional<LevelError> parse(QByteArrayView bytes, const std::function<void(int, QString &&)> &add)
{
    const std::optional<core::LevelError> error =
        core::parse(std::string_view(bytes.data(), size_t(bytes.size())),
                    [&](int depth, std::string_view text) { add(depth, decode(text)); });
    if (!error)
        return std::nullopt;
    return LevelError{qsizetype(error->level), decode(error->text)};
}

Parsed parse(QByteArrayView bytes)
{
    Parsed result;
    result.levelError = parse(bytes, [&](int depth, QString &&text) {
        result.lines.push_back(Line{depth, std::move(text)});
    });
    return result;
}

std::optional<QByteArray> format(const Lines &lines)
{
    qsizetype size = 0;
    for (const Line &line : lines)
        size += qsizetype(core::lineSize(line.depth, size_t(line.text.size())));

    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    for (const Line &line : lines) {
        out = core::writeIndent(out, line.depth);
        if (!cp1251::encodeInto(line.text, out))
            return std::nullopt;
        out = core::writeLineEnd(out + line.text.size());
    }
    return bytes;
}

} // namespace quenlo::filestxt
