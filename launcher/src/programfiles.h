#pragma once

// What a program's files on the disc tell about it: its executable's version resource, size and
// icon, and a readme in its folder (Win32). Files are opened for reading only, through the same
// checks as starting the program, so nothing off the disc or behind a link is read.

#include "details.h"

#include <windows.h>

#include <string>

namespace quenlo::launcher {

ProgramFiles readProgramFiles(const std::wstring &root, const Program &program);
// The executable's own icon at size × size pixels, or nullptr. The caller destroys it.
HICON programIcon(const std::wstring &root, const Program &program, int size);
// An icon file (Icon.ico) at size × size pixels, or nullptr. The caller destroys it.
HICON iconFile(const std::wstring &path, int size);
inline constexpr size_t kLargestIconFile = size_t(4) << 20;
// The readme's full path when it is still on the disc, else empty.
std::wstring readmeOnDisc(const std::wstring &root, const std::wstring &readme);

// At most the first `most` bytes of a file (a readme: enough for its first lines); empty when
// it cannot be read.
std::string readFileStart(const std::wstring &path, DWORD most);

// Lower case as Windows maps it for every script, not ASCII only.
std::wstring lowerCase(const std::wstring &text);

} // namespace quenlo::launcher
