/*
 * Parses from left to right in one pass: spaces, sign, hex prefix, then digits up to the end of
 * the text. Both digit loops add up in 64 bits and test the limit after each digit, so an overlong
 * number is refused before the sum can wrap. StrToInt only turns an empty result into an exception
 * that quotes the text.
 */
#include "strtoint.h"

#include "error.h"

namespace quenlo {
namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isDecimal(QChar c)
{
    // ASCII digits only, since the caller subtracts '0' to get the value.
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

std::optional<std::int32_t> TryStrToInt(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }

    // Text that ends after its spaces, sign or prefix, such as "-" or "$", has no digits and is
    // refused.
    if (i >= n)
        return std::nullopt;

    if (hex) {
        std::uint64_t value = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + std::uint64_t(d);
            if (value > 0xFFFFFFFFull)
                return std::nullopt;
        }
        std::uint32_t bits = std::uint32_t(value);
        // Negated as unsigned, where wrapping is defined: "-$1" becomes FFFFFFFF, which reads as
        // -1.
        if (negative)
            bits = 0u - bits;
        return std::int32_t(bits);
    }

    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        if (!isDecimal(text[i]))
            return std::nullopt;
        value = value * 10 + std::uint64_t(text[i].unicode() - '0');
        if (value > limit)
            return std::nullopt;
    }
    // Negated in 64 bits, because 2147483648 itself does not fit in 32 signed bits.
    return negative ? std::int32_t(-std::int64_t(value)) : std::int32_t(value);
}

std::int32_t StrToInt(const QString &text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    throw RuntimeError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace quenlo
