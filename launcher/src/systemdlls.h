#pragma once

// DLLs come from System32 only, never from the disc's folder, where anyone can plant one named
// like a system DLL. Only KERNEL32 is imported at start; user32, gdi32, comctl32 and shell32 are
// delay-loaded (see win32/CMakeLists.txt), and mapped from System32 before the first call into
// them, so the delay-load helper finds them already loaded: the first three by loadSystemDlls(),
// shell32, which the window does not need to show, by loadShell() before its first use.

#include <windows.h>

namespace quenlo::launcher {

// The very first thing the launcher does: the loader's search leaves out the application's
// folder and the current one (SetDefaultDllDirectories, else SetDllDirectoryW(L"") on XP), and
// the DLLs the window needs are loaded from System32.
void loadSystemDlls();

// Before the first call into shell32 (ShellExecute, a shortcut, the command line's arguments):
// loads it, and with it shlwapi and shcore, from System32, and starts COM on this thread for
// the shell's extensions. Once; later calls do nothing.
void loadShell();

// A DLL of System32, by LOAD_LIBRARY_SEARCH_SYSTEM32 where the system knows it, else by its
// full path; nullptr when there is none.
HMODULE systemLibrary(const wchar_t *name);
// The same DLL's resources only, mapped as a file: none of its code runs and none of its own
// DLLs are loaded. Freed with FreeLibrary.
HMODULE systemResources(const wchar_t *name);

template <class Fn>
Fn systemFunction(const wchar_t *dll, const char *name)
{
    const HMODULE module = systemLibrary(dll);
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(module, name))) : nullptr;
}

} // namespace quenlo::launcher
