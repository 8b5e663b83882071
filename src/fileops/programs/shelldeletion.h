#pragma once

#include <string>

namespace quenlo::programs {

// The shell's deletion, with its progress and error windows, of a folder held open (`name` in
// `parentFd`, shown as `path`); false when it failed. A confined::FolderDeleter.
bool deleteThroughShell(int parentFd, int folderFd, const std::string &name, const std::string &path);

} // namespace quenlo::programs
