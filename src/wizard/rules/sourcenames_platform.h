#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the source-tree check asks of the disk, on native (encoded) paths, links followed as the
// copy follows them (sourcenames_posix.cpp, sourcenames_win.cpp).
namespace quenlo::sourcewalk {

using FolderId = std::pair<std::uint64_t, std::uint64_t>; // volume, file

bool folderId(const std::string &path, FolderId &id);
// The names in the folder, without "." and "..".
bool listNames(const std::string &path, std::vector<std::string> &names);
bool isFolder(const std::string &path);

} // namespace quenlo::sourcewalk
