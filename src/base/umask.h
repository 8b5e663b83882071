#pragma once

#include <sys/types.h>

namespace quenlo {

// The process's umask, read without changing it: umask(2) can only read it by setting it, which
// races with every thread that creates a file meanwhile. 0777 when it cannot be read.
mode_t currentUmask();

} // namespace quenlo
