#pragma once

// What the details box says about a program: its catalogue record and what its files on the
// disc tell (version resource, size, readme). Plain C++.

#include "programs.h"
#include "versioninfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo::launcher {

struct ProgramFiles {
    std::optional<uint64_t> size; // of the executable, when it was found on the disc
    VersionTexts version;
    bool icon = false;                     // the executable has an icon of its own
    std::wstring readme;                   // its path on the disc, relative like the path entry
    std::vector<std::wstring> readmeLines; // the first lines of a text readme
};

// The box shows at most this much of one text: a megabyte-long name would take the edit
// control minutes to lay out.
inline constexpr size_t kLongestText = 2000;
inline constexpr size_t kReadmeLines = 12;

// text, or its first `limit` characters and an ellipsis.
std::wstring clipped(std::wstring_view text, size_t limit = kLongestText);
// "1 234 567 байт"
std::wstring sizeText(uint64_t bytes);
std::wstring detailsText(const Program &program, const ProgramFiles &files);

// The readme names looked for in a program's folder, best first; the name must be in lower case.
// Returns its place in that list, or nullopt for another file.
std::optional<size_t> readmeRank(const std::wstring &lowerName);
bool isTextReadme(const std::wstring &lowerName);
// The first lines of a text, each clipped; blank lines at the start are skipped.
std::vector<std::wstring> firstLines(std::wstring_view text, size_t count = kReadmeLines);

} // namespace quenlo::launcher
