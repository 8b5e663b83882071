#pragma once

// Whether a shortcut file (.lnk) is whole before the shell is given it: the header, and every
// part whose length the file states (the item list, the link info with its strings, the string
// data, the extra blocks) lying within the file. Plain C++.

#include <cstddef>
#include <string_view>

namespace quenlo::launcher {

// Larger than any shortcut Windows writes; a larger .lnk is not read.
inline constexpr std::size_t kLargestShortcut = std::size_t(1) << 20;

bool shortcutComplete(std::string_view bytes);

} // namespace quenlo::launcher
