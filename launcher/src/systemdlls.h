#pragma once

// DLLs come from System32 only, never from the disc's folder, where anyone can plant one named
// like a system DLL. Only KERNEL32 is imported at start; user32, gdi32, comctl32 and shell32 are
// delay-loaded (see win32/CMakeLists.txt), and loadSystemDlls() maps them from System32 before
// the first call into them, so the delay-load helper finds them already loaded.

#include <windows.h>

namespace quenlo::launcher {

// The very first thing the launcher does: the loader's search leaves out the application's
// folder and the current one (SetDefaultDllDirectories, else SetDllDirectoryW(L"") on XP), and
// the delay-loaded DLLs are loaded from System32.
void loadSystemDlls();

// A DLL of System32, by LOAD_LIBRARY_SEARCH_SYSTEM32 where the system knows it, else by its
// full path; nullptr when there is none.
HMODULE systemLibrary(const wchar_t *name);

template <class Fn>
Fn systemFunction(const wchar_t *dll, const char *name)
{
    const HMODULE module = systemLibrary(dll);
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(module, name))) : nullptr;
}

} // namespace quenlo::launcher
