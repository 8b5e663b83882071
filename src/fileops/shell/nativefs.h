#pragma once

#include "base/fd.h"

#include <QString>
#include <string>
#include <string_view>
#include <sys/types.h>

// Small POSIX helpers of the engines. Paths are native bytes: names on disk need not be UTF-8.
namespace quenlo::shell::fs {

using quenlo::Fd;

// Creates the folder and every missing folder above it. 0 or errno.
int makeFolders(const std::string &path, mode_t mode = 0777);

// The first of "name - Copy.ext", "name - Copy (2).ext", ... beside `path` that is free.
// A folder's name keeps its dots. Empty when none is free.
std::string freeName(const std::string &path, bool isFolder);

// True when `path` is `folder` itself or lies below it, links resolved.
bool holds(const std::string &folder, const std::string &path);

// Opens `relative` ("a/b/name", or "" for the folder itself) below the folder `rootFd` without
// following a link in any of its names and without leaving that folder: a link met on the way
// fails with ELOOP, a ".." with EXDEV. -1 with errno set otherwise, as openat.
int openBeneath(int rootFd, std::string_view relative, int flags, mode_t mode = 0);
// The same one name at a time, where the kernel has no openat2.
int openBeneathByNames(int rootFd, std::string_view relative, int flags, mode_t mode = 0);

// Gives the open file or folder these permission bits. 0 also where the file system keeps none
// (FAT through FUSE answers ENOSYS): the copy is still whole there. Else errno.
int setPermissions(int fd, mode_t mode);

// Opens the folder `relative` below `rootFd` as openBeneath does, making each missing folder on
// the way (`mode`) by name in the one above; nothing is made or opened through a link.
int makeFoldersBeneath(int rootFd, std::string_view relative, mode_t mode = 0777);

// The permission bits a copy gets: the source's, plus the owner's write, so that what was
// copied from a read-only medium can be deleted again.
mode_t copiedMode(mode_t sourceMode);

} // namespace quenlo::shell::fs
