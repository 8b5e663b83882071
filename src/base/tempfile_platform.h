#pragma once

#include <QtGlobal>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Inside the temporary scheme: what its files share, and the platform's half of making a
// temporary file (tempfile_posix.cpp, tempfile_win.cpp).
namespace quenlo::tempfile {

// The random part of a new temporary's name.
quint64 randomPart();

// Tries new temporary names for `name`, each after `prefix`, until `open` makes one: it gives
// the descriptor, or -errno (-EEXIST: try another name). 0 or errno; `made` and `fd` then hold
// the temporary's name and descriptor.
int makeFresh(const std::string &prefix, std::string_view name, const std::function<int(const std::string &)> &open,
              std::string &made, int &fd);

} // namespace quenlo::tempfile

namespace quenlo::tempfile::platform {

// Where a name given without a folder descriptor ends its folder part.
std::string_view pathSeparators();

// Opens `temp` in `folder` for writing, only where no such name exists and never through a
// link, held so that no clean-up removes it. The descriptor, or -errno: -EEXIST when another
// name must be tried.
int openExclusive(int folder, const std::string &temp, mode_t mode);

// Linux: locks the new temporary `fd` against the clean-up of other processes. `fd`, or
// -EEXIST after closing it when a clean-up took it before the lock.
int holdAgainstCleanUp(int fd);

} // namespace quenlo::tempfile::platform
