#pragma once

// Names in the image's two trees. The primary tree holds upper-case d-characters in 31 (names
// of folders) or 30 plus the dot (files), as DOS-era readers want; Joliet keeps the name as it
// is; Rock Ridge the file system's own bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo::iso {

inline constexpr std::size_t kMaxFolderIdentifier = 31;
inline constexpr std::size_t kMaxFileIdentifier = 30; // name and extension, without the dot

// "Игры и программы" -> "________________", "setup.exe" -> "SETUP.EXE", "readme" -> "README.".
std::string primaryName(std::u16string_view name, bool folder);

// Changes the names that are equal to an earlier one of the list into free ones by a number at
// the end of the name part ("SETUP.EXE", "SETUP1.EXE"), so each is found again.
void makeUnique(std::vector<std::string> &names, const std::vector<bool> &folders);

// The order of directory records: the name part, then the extension, each padded with spaces;
// code units compared as unsigned numbers. Files split at their last dot, folders never.
int compareIdentifiers(std::string_view a, std::string_view b, bool aFolder, bool bFolder);
int compareIdentifiers(std::u16string_view a, std::u16string_view b, bool aFolder, bool bFolder);

} // namespace quenlo::iso
