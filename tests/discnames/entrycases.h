/*
 * Pairs raw path strings with the path a disc should make of them, as compile-time data with no
 * logic of its own. A test walks the table, gives each entry to the check, joins the components it
 * gets back with a backslash and compares the result with the row's third string. The accepted
 * rows come first; from the path of 121 characters onwards the rows are refusals. That path is one
 * character longer than the last accepted one, so the two together pin the length limit.
 */
#pragma once

// Catalogue path entries and what a disc makes of them: the components that are started, or
// none when the entry is refused. One table for the rule itself and for the launcher under
// wine, so every entry is in Windows-1251, as Files.txt stores it.

namespace quenlo::testing {

// Holds plain pointers to string literals, which live as long as the program, so a row owns
// nothing and can be constexpr. A null components pointer means refusal, which keeps it distinct
// from an empty string.
struct EntryCase {
    const char *name;
    const char16_t *entry;
    const char16_t *components; // joined by "\"; nullptr: refused
};

// Separators count differently by place: a single leading one stands for an empty category and is
// dropped, a doubled one inside the path collapses, but two at the start, in either direction,
// make a server path and are refused. Names label the test rows, so keep a new one distinct.
inline constexpr EntryCase kEntryCases[] = {
    {"category, folder, file", u"Games\\Editor\\editor.exe", u"Games\\Editor\\editor.exe"},
    {"no category", u"\\Editor\\editor.exe", u"Editor\\editor.exe"},
    {"doubled separator inside", u"Games\\\\Editor\\e.exe", u"Games\\Editor\\e.exe"},
    {"forward slashes", u"Games/Editor/e.exe", u"Games\\Editor\\e.exe"},
    {"trailing separator", u"Games\\Editor\\", u"Games\\Editor"},
    {"Cyrillic and blanks inside", u"Игры\\Мой редактор\\ред.exe", u"Игры\\Мой редактор\\ред.exe"},
    {"dots inside a name", u"Games\\v1.2\\a..b.exe", u"Games\\v1.2\\a..b.exe"},
    {"leading dot", u"Games\\.hidden\\x.exe", u"Games\\.hidden\\x.exe"},
    {"device name inside a word", u"Console\\COM10\\nul1.exe", u"Console\\COM10\\nul1.exe"},
    {"path of 120", u"Games\\bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.exe",
     u"Games\\bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     u"aaaaaa.exe"},
    {"path of 121", u"Games\\bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.exe",
     nullptr},
    {"parent", u"..\\outside.exe", nullptr},
    {"parent inside", u"Games\\..\\..\\outside.exe", nullptr},
    {"parent with slashes", u"Games/../../x.exe", nullptr},
    {"current folder", u".\\x.exe", nullptr},
    {"three dots", u"Games\\...\\x.exe", nullptr},
    {"dot and space", u"Games\\. .\\x.exe", nullptr},
    {"drive letter", u"C:\\Windows\\notepad.exe", nullptr},
    {"drive-relative", u"C:x.exe", nullptr},
    {"stream", u"Games\\a.exe:hidden", nullptr},
    {"server", u"\\\\server\\share\\x.exe", nullptr},
    {"device namespace", u"\\\\?\\C:\\x.exe", nullptr},
    {"mixed server", u"/\\server\\x.exe", nullptr},
    {"less than", u"Games\\a<b\\x.exe", nullptr},
    {"greater than", u"Games\\a>b\\x.exe", nullptr},
    {"bar", u"Games\\a|b\\x.exe", nullptr},
    {"quote", u"Games\\a\"b\\x.exe", nullptr},
    {"wildcard", u"Games\\*.exe", nullptr},
    {"question mark", u"Games\\a?b\\x.exe", nullptr},
    {"semicolon", u"Games\\a;b\\x.exe", nullptr},
    {"control character", u"Games\\a\tb.exe", nullptr},
    {"trailing dot", u"Tools.\\x\\x.exe", nullptr},
    {"trailing space", u"Games\\trail \\x.exe", nullptr},
    {"reserved category", u"CON\\x\\x.exe", nullptr},
    {"reserved folder", u"Games\\NUL\\x.exe", nullptr},
    {"reserved port", u"Games\\COM1\\x.exe", nullptr},
    {"reserved with extension", u"Games\\x\\aux.txt", nullptr},
    {"reserved in lower case", u"Games\\x\\con.txt", nullptr},
    {"reserved printer port", u"Games\\x\\LPT9.log", nullptr},
    {"reserved blank before dot", u"Games\\x\\NUL .txt", nullptr},
    {"console input", u"Games\\x\\CONIN$", nullptr},
    {"console output", u"Games\\x\\conout$.txt", nullptr},
    {"empty", u"", nullptr},
    {"only separators", u"\\", nullptr},
};

} // namespace quenlo::testing
