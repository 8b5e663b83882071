#pragma once

// Files.txt cases that every reader of the catalogue must read alike: the wizard's, and the
// launcher's on the disc. Plain C++, so the launcher's tests can share it.

#include <string_view>

namespace quenlo::testing {

struct FilesTxtCase {
    const char *name;
    std::string_view bytes;
    // One line per entry, LF after each: one TAB per depth, then the text in UTF-8.
    std::string_view outline;
    // The level error's message in UTF-8, empty when the whole file is read.
    std::string_view levelError = {};
};

using namespace std::string_view_literals;

inline constexpr FilesTxtCase kFilesTxtCases[] = {
    // Line ends
    {"CR LF", "A\r\n\tB\r\n\tC\r\nD\r\n", "A\n\tB\n\tC\nD\n"},
    {"LF", "A\n\tB\n\tC\nD\n", "A\n\tB\n\tC\nD\n"},
    {"CR", "A\r\tB\r\tC\rD\r", "A\n\tB\n\tC\nD\n"},
    {"no break after the last line", "A\r\n\tB", "A\n\tB\n"},
    {"LF CR adds empty entries", "A\n\r\tB\n\rC\n\r", "A\n\n\tB\n\nC\n\n"},
    {"CR CR LF", "A\r\r\nB", "A\n\nB\n"},
    {"only a line break", "\r\n", "\n"},
    {"empty file", "", ""},
    // Levels: TABs and SPACEs in any mix
    {"first line indented", "\tA\r\n\tB\r\n", "A\n\tB\n"},
    {"first line deep, then level 0", "\t \tA\r\nB\r\n", "A\nB\n"},
    {"SPACE is a level", "A\r\n B\r\n", "A\n\tB\n"},
    {"mixed blanks", "A\r\n\tB\r\n \tC\r\n\t D\r\n\t\t E\r\n", "A\n\tB\n\t\tC\n\t\tD\n\t\t\tE\n"},
    {"blank-only lines", "A\r\n\t\r\n \t\r\n", "A\n\t\n\t\t\n"},
    {"blanks inside and at the end stay", "A  b \t\r\n\tc d  \r\n", "A  b \t\n\tc d  \n"},
    // Placement
    {"back two levels", "A\r\n\tB\r\n\t\tC\r\nD\r\n", "A\n\tB\n\t\tC\nD\n"},
    {"back one level", "A\r\n\tB\r\n\t\tC\r\n\tD\r\n", "A\n\tB\n\t\tC\n\tD\n"},
    {"program entry with a leading SPACE joins the record before",
     "P\r\n\tGames\\P\\p.exe\r\n\tNo Serial\r\n Q\r\n\tGames\\Q\\q.exe\r\n",
     "P\n\tGames\\P\\p.exe\n\tNo Serial\n\tQ\n\tGames\\Q\\q.exe\n"},
    {"empty line between records", "P\r\n\tp\r\n\r\nQ\r\n\tq\r\n", "P\n\tp\n\nQ\n\tq\n"},
    // Level errors keep what came before
    {"two levels deeper", "A\r\n\t\tB\r\n", "A\n", "Invalid level (2) for item \"B\""},
    {"later lines are not read", "A\r\n\tB\r\n\t\t\t C d \r\nE\r\n", "A\n\tB\n", "Invalid level (4) for item \"C d \""},
    {"path entry with two leading SPACEs", "P\r\n\t  Games\\p.exe\r\n", "P\n",
     "Invalid level (3) for item \"Games\\p.exe\""},
    // NUL ends the text; no other byte is special
    {"NUL inside a line", "A\r\nB\0C\r\nD\r\n"sv, "A\nB\n"},
    {"NUL first", "\0A\r\n"sv, ""},
    {"0x1A line", "A\r\n\x1a\r\nB\r\n", "A\n\x1a\nB\n"},
    // The code page: Cyrillic, the Windows-1251 punctuation, and 0x98 which it leaves undefined
    {"Cyrillic",
     "\xc8\xe3\xf0\xfb\r\n\t\xb9"
     "1 \xb8\xa8\r\n",
     "Игры\n\t№1 ёЁ\n"},
    {"punctuation of the code page", "\x85\x96\x97\xab\xbb\x80\r\n", "…–—«»Ђ\n"},
    {"0x98", "x\x98y\r\n", "x\xc2\x98y\n"},
    {"Cyrillic level error", "\xc8\r\n\t\t\xc9\r\n", "И\n", "Invalid level (2) for item \"Й\""},
};

} // namespace quenlo::testing
