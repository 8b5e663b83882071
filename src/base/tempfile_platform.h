#pragma once

#include <QtGlobal>
#include <string>
#include <string_view>
#include <sys/types.h>

// Inside the temporary scheme: what its files share, and the platform's half of making a
// temporary file (tempfile_posix.cpp, tempfile_win.cpp).
namespace quenlo::tempfile {

// The random part of a new temporary's name.
quint64 randomPart();

} // namespace quenlo::tempfile

namespace quenlo::tempfile::platform {

// Where a name given without a folder descriptor ends its folder part.
std::string_view pathSeparators();

// Opens `temp` in `folder` for writing, only where no such name exists and never through a
// link, held so that no clean-up removes it. The descriptor, or -errno: -EEXIST when another
// name must be tried.
int openExclusive(int folder, const std::string &temp, mode_t mode);

} // namespace quenlo::tempfile::platform
