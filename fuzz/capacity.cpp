// The capacity text as it comes from the "Size" file: Windows-1251 bytes read as an integer.
// A second, deliberately plain reading of the same rules checks TryStrToInt and StrToInt.
#include "base/codepage.h"
#include "base/error.h"
#include "base/strtoint.h"

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

bool isDigitIn(char16_t c, int base)
{
    if (c >= u'0' && c <= u'9')
        return true;
    return base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
}

int valueOf(char16_t c)
{
    if (c <= u'9')
        return c - u'0';
    return (c | 0x20) - u'a' + 10;
}

// Splits the text into its parts first and only then does the arithmetic, on the digits left
// after dropping leading zeros, so no value can overflow 64 bits.
std::optional<std::int32_t> slowRead(const QString &text)
{
    const std::u16string s(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
    std::size_t pos = s.find_first_not_of(u' ');
    if (pos == std::u16string::npos)
        return std::nullopt;

    bool minus = false;
    if (s[pos] == u'+' || s[pos] == u'-') {
        minus = s[pos] == u'-';
        ++pos;
    }

    int base = 10;
    const std::u16string rest = s.substr(pos);
    for (const std::u16string prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (rest.starts_with(prefix)) {
            base = 16;
            pos += prefix.size();
            break;
        }
    }

    const std::u16string digits = s.substr(pos);
    if (digits.empty())
        return std::nullopt;
    for (char16_t c : digits)
        if (!isDigitIn(c, base))
            return std::nullopt;

    const std::size_t first = digits.find_first_not_of(u'0');
    const std::u16string significant = first == std::u16string::npos ? u"" : digits.substr(first);
    if (significant.size() > (base == 16 ? 8u : 10u))
        return std::nullopt;
    std::int64_t value = 0;
    for (char16_t c : significant)
        value = value * base + valueOf(c);

    if (base == 16) {
        std::int64_t wrapped = value >= 0x80000000LL ? value - 0x100000000LL : value;
        if (minus)
            wrapped = wrapped == INT32_MIN ? INT32_MIN : -wrapped;
        return std::int32_t(wrapped);
    }
    if (minus)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return std::int32_t(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = quenlo::cp1251::decode(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));

    const std::optional<std::int32_t> fast = quenlo::TryStrToInt(text);
    if (fast != slowRead(text))
        std::abort();

    try {
        const std::int32_t value = quenlo::StrToInt(text);
        if (!fast || value != *fast)
            std::abort();
    } catch (const quenlo::RuntimeError &error) {
        if (fast || error.message() != QStringLiteral("'%1' is not a valid integer value").arg(text))
            std::abort();
    }
    return 0;
}
