#pragma once

#include "fd.h"

#include <QString>

namespace quenlo {

// The few questions and calls each system answers its own way, one function each
// (system_posix.cpp, system_win.cpp).

// True when `name` can be one folder's name here and nothing more: not empty, not "." or "..",
// no "/", "\" (the catalogue's separator) or NUL, and short enough for the file system.
bool isSingleFolderName(const QString &name);

// The file system's half of isSingleFolderName: it can hold `name` as one name and gives the
// same text back.
bool fitsOneNameOnDisk(const QString &name);

// Creates one folder, one level only: it fails when the parent is missing or something of that
// name exists. Returns whether the folder was made.
bool makeOneFolder(const QString &path);

// A folder opened to reach the names in it (links in its own path followed: the user chose it).
// Invalid, with errno set, when it cannot be opened.
Fd openFolderForNames(const QString &path);

// How many CPUs this process may run on (its affinity mask, so `taskset` and cgroup cpusets
// count), at least 1.
int allowedCpus();

} // namespace quenlo
