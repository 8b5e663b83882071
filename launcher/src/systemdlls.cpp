#include "systemdlls.h"

#include <string>

namespace quenlo::launcher {
namespace {

constexpr DWORD kSearchSystem32 = 0x00000800; // LOAD_LIBRARY_SEARCH_SYSTEM32, Windows 7 with KB2533623

bool &searchFlagKnown()
{
    static bool known = false;
    return known;
}

} // namespace

void loadSystemDlls()
{
    using SetDefaultFn = BOOL(WINAPI *)(DWORD);
    using SetDirectoryFn = BOOL(WINAPI *)(LPCWSTR);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto setDefault =
        reinterpret_cast<SetDefaultFn>(reinterpret_cast<void *>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefault && setDefault(kSearchSystem32)) {
        searchFlagKnown() = true;
    } else if (const auto setDirectory = reinterpret_cast<SetDirectoryFn>(
                   reinterpret_cast<void *>(GetProcAddress(kernel, "SetDllDirectoryW")))) {
        setDirectory(L""); // drops the current folder; full paths below keep out the program's own
    }
    for (const wchar_t *dll : {L"user32.dll", L"gdi32.dll", L"shell32.dll"})
        systemLibrary(dll);
    // The manifest's activation context sends the bare name to the side-by-side common controls.
    LoadLibraryExW(L"comctl32.dll", nullptr, searchFlagKnown() ? kSearchSystem32 : 0);
}

HMODULE systemLibrary(const wchar_t *name)
{
    if (searchFlagKnown())
        return LoadLibraryExW(name, nullptr, kSearchSystem32);
    wchar_t folder[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, n) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace quenlo::launcher
