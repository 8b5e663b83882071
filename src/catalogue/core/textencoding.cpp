/*
 * Turns the raw bytes of a catalogue file into text and reports the encoding it settled on.
 * decodeText tries the byte-order marks first, then whole valid UTF-8, then UTF-8 cut short at its
 * end, and otherwise leaves the bytes as Windows-1251. Validation and repair both walk the text by
 * the length sequenceAt returns, so they agree on what a sequence is. The result views the
 * caller's bytes unless the text is UTF-16 or damaged UTF-8, for which a converted copy is built.
 */
#include "textencoding.h"

#include "filestxtcore.h"

#include <cstdint>

namespace quenlo::filestxt::core {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Where char is signed, the byte 0xC3 would compare as -61 and miss the range tests; the cast
// makes it 195. `at` must be below s.size().
std::uint8_t byteAt(std::string_view s, std::size_t at)
{
    return std::uint8_t(s[at]);
}

// The length of the valid UTF-8 sequence starting at `at`, or 0 when there is none.
std::size_t sequenceAt(std::string_view s, std::size_t at)
{
    const std::uint8_t lead = byteAt(s, at);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    // 0xC0 and 0xC1 are no leads here, as they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    // The subtraction cannot wrap, because callers keep `at` below the size. This test must come
    // before the reads of the later bytes.
    if (s.size() - at < length)
        return 0;
    if (byteAt(s, at + 1) < low || byteAt(s, at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byteAt(s, at + i) & 0xC0) != 0x80)
            return 0;
    return length;
}

// Valid UTF-8 as it is; each byte that starts no valid sequence becomes U+FFFD.
std::string repairedUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t at = 0; at < s.size();) {
        const std::size_t n = sequenceAt(s, at);
        if (n == 0) {
            out += kReplacement;
            // Moving on by one byte, not by the length the lead promised, keeps a good letter
            // right after the damage: E2 41 becomes U+FFFD and then "A".
            ++at;
        } else {
            out.append(s, at, n);
            at += n;
        }
    }
    return out;
}

// `c` must be no surrogate and at most 0x10FFFF, which the caller's arithmetic ensures. U+041F
// takes the two-byte branch: 0xC0 | 0x10 is D0 and 0x80 | 0x1F is 9F.
void appendUtf8(std::string &out, std::uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// UTF-16 after its mark, up to the first NUL character, as UTF-8. Unpaired surrogates and an odd
// last byte become U+FFFD.
std::string utf16ToUtf8(std::string_view s, bool bigEndian, bool &valid)
{
    std::string out;
    // A two-byte unit grows to three UTF-8 bytes at most, and a surrogate pair turns four bytes
    // into four.
    out.reserve(s.size() / 2 * 3);
    const auto unitAt = [&](std::size_t at) {
        const std::uint16_t a = byteAt(s, at), b = byteAt(s, at + 1);
        return std::uint16_t(bigEndian ? a << 8 | b : b << 8 | a);
    };
    std::size_t at = 0;
    for (; at + 2 <= s.size(); at += 2) {
        const std::uint16_t unit = unitAt(at);
        if (unit == 0)
            return out;
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 4 <= s.size()) {
            const std::uint16_t next = unitAt(at + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step below
                // passes the low surrogate, and the loop's own step the high one.
                appendUtf8(out, 0x10000 + ((std::uint32_t(unit) - 0xD800) << 10) + (next - 0xDC00));
                at += 2;
                continue;
            }
        }
        // Only this unit is replaced; the one after it is read on its own in the next round.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            valid = false;
            out += kReplacement;
        } else {
            appendUtf8(out, unit);
        }
    }
    // Reached only when no NUL unit ended the text, so an odd byte after a NUL does not clear
    // `valid`.
    if (at < s.size()) {
        valid = false;
        out += kReplacement;
    }
    return out;
}

bool hasMultiByte(std::string_view s)
{
    for (const char c : s)
        if (std::uint8_t(c) >= 0x80)
            return true;
    return false;
}

} // namespace

const char *encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Cp1251:
        break;
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::Utf8Bom:
        return "UTF-8 BOM";
    case Encoding::Utf16Le:
        return "UTF-16 LE";
    case Encoding::Utf16Be:
        return "UTF-16 BE";
    }
    return "Windows-1251";
}

bool startsWithMark(std::string_view bytes)
{
    // substr clamps its count, so input shorter than a mark simply compares unequal.
    return bytes.substr(0, 3) == kUtf8Mark || bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}

bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = sequenceAt(bytes, at);
        if (n == 0)
            return false;
        at += n;
    }
    return true;
}

// Where a UTF-8 sequence cut short by the end of `s` begins (a file saved in part, a scratched
// disc), or npos when the text does not end so.
std::size_t cutSequenceAt(std::string_view s)
{
    // A cut sequence has at most three of its four bytes left, so looking back three is enough. In
    // D0 9F D0 the last byte needs two and has one, so 2 is returned; D0 9F alone is complete and
    // gives npos.
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const std::size_t at = s.size() - back;
        const std::uint8_t b = byteAt(s, at);
        if ((b & 0xC0) == 0x80)
            continue;
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        return length > back ? at : std::string_view::npos;
    }
    return std::string_view::npos;
}

DecodedText decodeText(std::string_view bytes)
{
    DecodedText decoded;
    decoded.m_bytes = bytes;
    if (bytes.substr(0, 3) == kUtf8Mark) {
        decoded.m_encoding = Encoding::Utf8Bom;
        // What follows a NUL is ignored, bad bytes there included.
        const std::string_view text = beforeNul(bytes.substr(3));
        decoded.m_bytes = text;
        if (!isValidUtf8(text)) {
            decoded.m_valid = false;
            decoded.m_converted = true;
            decoded.m_text = repairedUtf8(text);
        }
        return decoded;
    }
    if (startsWithMark(bytes)) {
        // The UTF-8 mark has already returned above, so the first byte tells the two UTF-16 orders
        // apart.
        const bool big = bytes[0] == '\xFE';
        decoded.m_encoding = big ? Encoding::Utf16Be : Encoding::Utf16Le;
        decoded.m_converted = true;
        decoded.m_text = utf16ToUtf8(bytes.substr(2), big, decoded.m_valid);
        return decoded;
    }
    const std::string_view counted = beforeNul(bytes);
    // Pure ASCII fails the first test and stays Windows-1251, where it reads the same.
    if (hasMultiByte(counted) && isValidUtf8(counted)) {
        decoded.m_encoding = Encoding::Utf8;
        decoded.m_bytes = counted;
        return decoded;
    }
    // UTF-8 cut inside its last letter is UTF-8 read in part, not Windows-1251 read whole.
    if (const std::size_t cut = cutSequenceAt(counted);
        cut != std::string_view::npos && hasMultiByte(counted.substr(0, cut)) && isValidUtf8(counted.substr(0, cut))) {
        decoded.m_encoding = Encoding::Utf8;
        decoded.m_bytes = counted;
        decoded.m_valid = false;
        decoded.m_converted = true;
        // Each byte of the cut tail is replaced separately: a final E2 82 becomes two U+FFFD.
        decoded.m_text = repairedUtf8(counted);
    }
    // For Windows-1251 m_bytes still spans the whole input, any NUL included, since only the UTF-8
    // branches narrow it.
    return decoded;
}

} // namespace quenlo::filestxt::core
