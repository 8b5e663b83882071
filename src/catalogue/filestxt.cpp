#include "filestxt.h"

#include "base/codepage.h"

#include <array>

namespace quenlo::filestxt {
namespace {

// A catalogue of 100,000 programs is 300,000 lines: converting through a code page object per
// line costs more than the rest of the work, so the code page is turned into tables once.
struct CodeTables {
    std::array<char16_t, 256> toUnicode {};
    std::vector<qint16> toByte = std::vector<qint16>(0x10000, -1);

    CodeTables()
    {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString chars = cp1251::decode(all);
        // The code page is single-byte both ways (its own tests hold it to that).
        for (int b = 0; b < 256 && b < chars.size(); ++b) {
            const char16_t c = chars.at(b).unicode();
            toUnicode[b] = c;
            toByte[c] = qint16(b);
        }
    }
};

const CodeTables &tables()
{
    static const CodeTables instance;
    return instance;
}

QString decode(const char *bytes, qsizetype size)
{
    const auto &toUnicode = tables().toUnicode;
    QString text(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < size; ++i)
        out[i] = toUnicode[uchar(bytes[i])];
    return text;
}

bool isBlank(char c) { return c == '\t' || c == ' '; }

} // namespace

QString LevelError::message() const
{
    return QStringLiteral("Invalid level (%1) for item \"%2\"").arg(QString::number(level), text);
}

std::optional<LevelError> parse(QByteArrayView bytes, const std::function<void(int, QString &&)> &add)
{
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArrayView text = nul >= 0 ? bytes.first(nul) : bytes;
    const char *data = text.data();
    const qsizetype n = text.size();

    int previousDepth = -1; // no line yet
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype textStart = pos;
        while (textStart < n && isBlank(data[textStart]))
            ++textStart;
        qsizetype end = textStart;
        while (end < n && data[end] != '\r' && data[end] != '\n')
            ++end;
        const qsizetype level = textStart - pos;

        int depth;
        if (previousDepth < 0)
            depth = 0;
        else if (level <= previousDepth + 1)
            depth = int(level);
        else
            return LevelError{level, decode(data + textStart, end - textStart)};
        add(depth, decode(data + textStart, end - textStart));
        previousDepth = depth;

        pos = end;
        if (pos < n && data[pos] == '\r')
            ++pos;
        if (pos < n && data[pos] == '\n')
            ++pos;
    }
    return std::nullopt;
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
        size += line.depth + line.text.size() + 2;

    const auto &toByte = tables().toByte;
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    for (const Line &line : lines) {
        for (int i = 0; i < line.depth; ++i)
            *out++ = '\t';
        for (const QChar c : line.text) {
            const qint16 b = toByte[c.unicode()];
            if (b < 0)
                return std::nullopt;
            *out++ = char(b);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    return bytes;
}

} // namespace quenlo::filestxt
