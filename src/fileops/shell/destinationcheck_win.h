#pragma once

#include <string>

// Windows only, no Qt. The shell's copy goes by path and writes through a junction or symbolic
// link it meets at the destination, which may lead anywhere; so an existing destination is
// searched for them first.
namespace quenlo::shell::win {

// The first reparse point at or below `path` (UTF-8), found without following any; empty when
// there is none or nothing is at `path`. wine lists a host link to a file as a plain file, so
// only links to folders are found there.
std::string reparsePointAtOrBelow(const std::string &path);

} // namespace quenlo::shell::win
