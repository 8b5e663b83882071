#include "codepage.h"

#include "codepage_platform.h"

#include <array>
#include <vector>

namespace quenlo::cp1251 {
namespace {

// Catalogues of 300,000 lines are decoded line by line: a code page object per line costs more
// than the rest of the work, so the platform's codec is turned into two tables once.
struct CodeTables {
    std::array<char16_t, 256> toUnicode{};
    std::vector<qint16> toByte = std::vector<qint16>(0x10000, -1);

    CodeTables()
    {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString chars = decodeWithSystemCodec(all);
        // Files must load and save back byte for byte: every byte one character of its own.
        if (chars.size() != 256)
            qFatal("windows-1251 does not decode one character per byte");
        for (int b = 0; b < 256; ++b) {
            const char16_t c = chars.at(b).unicode();
            if (toByte[c] >= 0)
                qFatal("windows-1251 decodes two bytes to one character");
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

} // namespace

QString decode(QByteArrayView bytes)
{
    const auto &toUnicode = tables().toUnicode;
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char b : bytes)
        *out++ = toUnicode[uchar(b)];
    return text;
}

bool encodeInto(QStringView text, char *out)
{
    const auto &toByte = tables().toByte;
    for (const QChar c : text) {
        const qint16 b = toByte[c.unicode()];
        if (b < 0)
            return false;
        *out++ = char(b);
    }
    return true;
}

std::optional<QByteArray> encode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    if (!encodeInto(text, bytes.data()))
        return std::nullopt;
    return bytes;
}

bool canEncode(QStringView text)
{
    const auto &toByte = tables().toByte;
    for (const QChar c : text)
        if (toByte[c.unicode()] < 0)
            return false;
    return true;
}

} // namespace quenlo::cp1251
