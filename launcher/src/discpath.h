#pragma once

// The catalogue's path entries name executables on the disc, relative to the launcher's folder.
// These are the text rules; what the file system holds is checked separately (discfiles.h).
// Plain C++, so the rules are tested natively as well.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo::launcher {

// The components of a path entry by the disc's own rule (discnames), or nullopt when it refuses
// the entry: it could lead off the disc, or Windows could not open a name in it.
std::optional<std::vector<std::wstring>> discComponents(const std::wstring &entry);

// wchar_t is UTF-16 on Windows; natively, in the tests, the same units one per wchar_t.
std::u16string toU16(std::wstring_view text);
std::wstring fromU16(std::u16string_view text);

// The category a program is grouped under: the first component of its path entry; none when the
// entry begins with "\" or is a bare file name.
std::wstring categoryOf(const std::wstring &entry);

} // namespace quenlo::launcher
