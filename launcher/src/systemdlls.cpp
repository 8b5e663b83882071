#include "systemdlls.h"

#include <string>

namespace quenlo::launcher {
namespace {

constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32, Windows 7 with KB2533623
constexpr DWORD kAsImageResource = 0x00000020; // LOAD_LIBRARY_AS_IMAGE_RESOURCE, Vista and later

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
    // ole32 as well, though COM starts later: the system's own DLLs load it by name while the
    // window is made, and a search by name could find one on the disc where it is not a known DLL.
    for (const wchar_t *dll : {L"user32.dll", L"gdi32.dll", L"ole32.dll"})
        systemLibrary(dll);
    // The manifest's activation context sends the bare name to the side-by-side common controls.
    LoadLibraryExW(L"comctl32.dll", nullptr, searchFlagKnown() ? kSearchSystem32 : 0);
}

void loadShell()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    systemLibrary(L"shell32.dll");
    using CoInitializeExFn = HRESULT(WINAPI *)(void *, DWORD);
    if (const auto fn = systemFunction<CoInitializeExFn>(L"ole32.dll", "CoInitializeEx"))
        fn(nullptr, 0x2 | 0x4); // COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE
}

namespace {

HMODULE fromSystem32(const wchar_t *name, DWORD flags)
{
    if (searchFlagKnown())
        return LoadLibraryExW(name, nullptr, flags | kSearchSystem32);
    wchar_t folder[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, n) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, flags);
}

} // namespace

HMODULE systemLibrary(const wchar_t *name)
{
    return fromSystem32(name, searchFlagKnown() ? 0 : LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE systemResources(const wchar_t *name)
{
    // XP knows the data file only; later systems map it as an image, so its resources read as
    // they do from the loaded DLL.
    if (const HMODULE image = fromSystem32(name, LOAD_LIBRARY_AS_DATAFILE | kAsImageResource))
        return image;
    return fromSystem32(name, LOAD_LIBRARY_AS_DATAFILE);
}

} // namespace quenlo::launcher
