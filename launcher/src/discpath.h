#pragma once

// The catalogue's path entries name executables on the disc, relative to the launcher's folder.
// These are the text rules; what the file system holds is checked separately (discfiles.h).
// Plain C++, so the rules are tested natively as well.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo::launcher {

// The components of a path entry, or nullopt when the text could lead off the disc or is no
// plain relative path: empty, a ".." or "." component, a drive letter or stream (":"), "\\server"
// or "\\?\", characters Windows does not allow in names. One leading "\" (a program added
// without a category) and doubled separators inside are allowed; "/" counts as "\".
std::optional<std::vector<std::wstring>> discComponents(const std::wstring &entry);

// The category a program is grouped under: the first component of its path entry; none when the
// entry begins with "\" or is a bare file name.
std::wstring categoryOf(const std::wstring &entry);

} // namespace quenlo::launcher
