#pragma once

#include <cstdint>
#include <string>

// Windows only, no Qt: the count behind FolderSize (see foldersize.h for its rules).
namespace quenlo::win {

// Names (UTF-8) that are left out of the count; null leaves none out.
using SkippedName = bool (*)(const char *name);

// `threads`: at most this many threads count at once (1: the calling thread alone).
std::uint64_t countFolder(const std::wstring &folder, SkippedName skipped, int threads);

} // namespace quenlo::win
