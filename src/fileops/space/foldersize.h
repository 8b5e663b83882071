#pragma once

#include <QString>
#include <cstdint>

namespace quenlo {

// The byte total of every file at any depth below `folder` (a native path; a trailing "/" and
// the root "/" are fine): apparent sizes at full 64-bit width, hidden files included.
//
// - Links are followed: a link to a file counts the file's size, a link to a folder is entered
//   like any sub-folder. A folder already on the way down (same device and inode) is not
//   entered again, so a link back into the tree never loops. A folder reached twice by
//   different ways (two links to one folder) counts twice, as does a file with two names.
// - Folders that cannot be read, entries that vanish during the count and dangling links are
//   skipped silently; fifos, sockets and devices count nothing.
// - A missing folder, a file or an unreadable folder gives 0.
//
// One directory read per folder and at most one status query per entry, relative to the open
// folder. Holds a bounded number of descriptors however deep the tree is. No state between calls.
// A big tree is counted on several threads, at most as many as the CPUs the process may run on
// (and 8); the total is the same as on one. Safe to call from any thread.
std::uint64_t FolderSize(const QString &folder);

} // namespace quenlo
