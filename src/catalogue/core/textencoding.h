#pragma once

// Which encoding a Files.txt was saved in, by one rule for the wizard and the launcher: a byte-order
// mark of UTF-8 or UTF-16 (little- or big-endian) says so; text without one is UTF-8 only when it
// is valid UTF-8 holding at least one multi-byte sequence, which Windows-1251 Cyrillic text
// practically never is; anything else is Windows-1251. Plain C++.

#include <cstddef>
#include <string>
#include <string_view>

namespace quenlo::filestxt::core {

// A catalogue no real disc comes near; the wizard and the launcher refuse a larger file
// before reading it.
inline constexpr std::size_t kLargestFile = std::size_t(128) << 20;

enum class Encoding { Cp1251, Utf8, Utf8Bom, Utf16Le, Utf16Be };

// "Windows-1251", "UTF-8", "UTF-8 BOM", "UTF-16 LE", "UTF-16 BE"
const char *encodingName(Encoding encoding);

// A file's bytes as text for the line rules: Windows-1251 bytes as they are, every other encoding
// as valid UTF-8 without its mark, up to the first NUL. Bytes the encoding does not allow become
// U+FFFD.
class DecodedText {
public:
    Encoding encoding() const { return m_encoding; }
    // False when some bytes before the end of the text were not valid in the encoding.
    bool valid() const { return m_valid; }
    bool isUtf8() const { return m_encoding != Encoding::Cp1251; }
    // Views the bytes handed to decodeText when nothing had to change; keep them alive.
    std::string_view text() const { return m_converted ? std::string_view(m_text) : m_bytes; }

private:
    friend DecodedText decodeText(std::string_view bytes);
    Encoding m_encoding = Encoding::Cp1251;
    bool m_valid = true;
    bool m_converted = false;
    std::string_view m_bytes;
    std::string m_text;
};

DecodedText decodeText(std::string_view bytes);

// Whether the bytes begin with a byte-order mark: Windows-1251 text that does ("яю", "юя", "п»ї")
// would be read back as Unicode, so it is never written.
bool startsWithMark(std::string_view bytes);

// Whether the bytes are UTF-8 as the standard allows it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

} // namespace quenlo::filestxt::core
