#pragma once

// Files.txt saved in the encodings editors write: what the wizard and the launcher read from each.
// Plain C++, so the launcher's tests can share it.

#include <string_view>

namespace quenlo::testing {

struct EncodingCase {
    const char *name;
    std::string_view bytes;
    // One line per entry, LF after each: one TAB per depth, then the text in UTF-8.
    std::string_view outline;
    // As the launcher's --list names it; empty for Windows-1251.
    std::string_view encoding;
    bool valid = true; // every byte was allowed by the encoding
};

using namespace std::string_view_literals;

// "Игра", "Игры\а.exe" and "Ёлка" in each encoding.
inline constexpr EncodingCase kEncodingCases[] = {
    {"Windows-1251", "\xc8\xe3\xf0\xe0\r\n\t\xc8\xe3\xf0\xfb\\\xe0.exe\r\n", "Игра\n\tИгры\\а.exe\n", ""},
    {"UTF-8 without a mark", "Игра\r\n\tИгры\\а.exe\r\n", "Игра\n\tИгры\\а.exe\n", "UTF-8"},
    {"UTF-8 with a mark", "\xEF\xBB\xBFИгра\r\n\tИгры\\а.exe\r\n", "Игра\n\tИгры\\а.exe\n", "UTF-8 BOM"},
    {"UTF-16 LE",
     "\xFF\xFE\x18\x04\x33\x04\x40\x04\x30\x04\r\0\n\0\t\0\x18\x04\x33\x04\x40\x04\x4b\x04\\\0\x30\x04.\0e\0x\0e\0"sv,
     "Игра\n\tИгры\\а.exe\n", "UTF-16 LE"},
    {"UTF-16 BE",
     "\xFE\xFF\x04\x18\x04\x33\x04\x40\x04\x30\0\r\0\n\0\t\x04\x18\x04\x33\x04\x40\x04\x4b\0\\\x04\x30\0.\0e\0x\0e"sv,
     "Игра\n\tИгры\\а.exe\n", "UTF-16 BE"},
    // Text without a mark is UTF-8 only when it is valid and not plain ASCII.
    {"ASCII only", "Game\r\n\tG\\g.exe\r\n", "Game\n\tG\\g.exe\n", ""},
    {"Windows-1251 that is no UTF-8", "\xa8\xeb\xea\xe0\r\n", "Ёлка\n", ""},
    {"overlong UTF-8 is Windows-1251", "\xc0\xaf\r\n", "АЇ\n", ""},
    {"UTF-8 surrogate is Windows-1251", "\xed\xa0\x80\r\n", "н\u00a0Ђ\n", ""},
    {"UTF-16 without a mark is Windows-1251", "A\0B\0"sv, "A\n", ""},
    {"bad bytes after a NUL do not count", "Игра\r\n\0\xff"sv, "Игра\n", "UTF-8"},
    {"outside Windows-1251", "Игра 游戏 😀\r\n", "Игра 游戏 😀\n", "UTF-8"},
    {"U+FEFF starting a later line stays", "Игра\r\n\xEF\xBB\xBF\tx\r\n", "Игра\n\xEF\xBB\xBF\tx\n", "UTF-8"},
    {"UTF-16 surrogate pair", "\xFF\xFE\x3d\xd8\x00\xde\r\0\n\0"sv, "😀\n", "UTF-16 LE"},
    {"UTF-16 ends at a NUL",
     "\xFF\xFE"
     "A\0\r\0\n\0\0\0B\0"sv,
     "A\n", "UTF-16 LE"},
    // Marked, but not what the mark says: shown with U+FFFD where the bytes were.
    {"UTF-8 mark, bad bytes",
     "\xEF\xBB\xBF"
     "A\xff\xc3\r\n",
     "A\xEF\xBF\xBD\xEF\xBF\xBD\n", "UTF-8 BOM", false},
    {"UTF-8 without a mark, cut inside its last letter", "Игра\r\n\tИгры\xd0", "Игра\n\tИгры\xEF\xBF\xBD\n", "UTF-8",
     false},
    {"UTF-16 unpaired surrogate",
     "\xFF\xFE"
     "A\0\x00\xd8"
     "B\0"sv,
     "A\xEF\xBF\xBD"
     "B\n",
     "UTF-16 LE", false},
    {"UTF-16 odd last byte",
     "\xFF\xFE"
     "A\0B"sv,
     "A\xEF\xBF\xBD\n", "UTF-16 LE", false},
};

} // namespace quenlo::testing
