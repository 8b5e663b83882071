// Before any constructor of the program or of Qt runs, DLLs are searched in System32 alone: a
// DLL planted beside quenlo.exe (a download folder) or in the current folder is never loaded.
// The DLLs that quenlo.exe imports are delay-loaded (QuenloDelayLoad.cmake), so nothing is
// loaded before this runs. They are then loaded from System32 at once, each after the ones it
// depends on, so that a system DLL's own imports find them already loaded and are not looked
// for in the program's folder either (wine's loader would).
#include <windows.h>

namespace {

constexpr DWORD kSearchSystem32 = 0x00000800; // LOAD_LIBRARY_SEARCH_SYSTEM32

constexpr const wchar_t *kDelayLoaded[] = {L"advapi32.dll",
                                           L"user32.dll",
                                           L"gdi32.dll",
                                           L"ole32.dll",
                                           L"oleaut32.dll",
                                           L"shlwapi.dll",
                                           L"shcore.dll",
                                           L"version.dll",
                                           L"imm32.dll",
                                           L"uxtheme.dll",
                                           L"dwmapi.dll",
                                           L"winmm.dll",
                                           L"userenv.dll",
                                           L"authz.dll",
                                           L"netapi32.dll",
                                           L"wtsapi32.dll",
                                           L"ws2_32.dll",
                                           L"mpr.dll",
                                           L"d3d9.dll",
                                           L"dxgi.dll",
                                           L"d3d11.dll",
                                           L"setupapi.dll",
                                           L"shell32.dll",
                                           L"comdlg32.dll",
                                           L"api-ms-win-core-winrt-l1-1-0.dll",
                                           L"api-ms-win-core-winrt-string-l1-1-0.dll"};

__attribute__((constructor(101))) void searchSystem32Only()
{
    using SetDefaultFn = BOOL(WINAPI *)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto setDefault =
        reinterpret_cast<SetDefaultFn>(reinterpret_cast<void *>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    const bool system32Only = setDefault && setDefault(kSearchSystem32);
    if (!system32Only)
        SetDllDirectoryW(L""); // Windows 7 without KB2533623: at least not the current folder
    for (const wchar_t *dll : kDelayLoaded)
        LoadLibraryExW(dll, nullptr, system32Only ? kSearchSystem32 : 0);
}

} // namespace
