// For the launcher's tests: writes the texts of the message box on the screen as UTF-8 to
// "msgtext.txt" beside this program, one control a line.
#include <windows.h>

#include <string>

namespace {

BOOL CALLBACK collect(HWND control, LPARAM out)
{
    wchar_t text[4096] = {};
    if (GetWindowTextW(control, text, 4096) > 0) {
        auto &all = *reinterpret_cast<std::wstring *>(out);
        all += text;
        all += L'\n';
    }
    return TRUE;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const HWND box = FindWindowW(L"#32770", nullptr);
    if (!box)
        return 1;
    std::wstring all;
    EnumChildWindows(box, collect, reinterpret_cast<LPARAM>(&all));
    const int n = WideCharToMultiByte(CP_UTF8, 0, all.c_str(), int(all.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, all.c_str(), int(all.size()), bytes.data(), n, nullptr, nullptr);
    wchar_t path[MAX_PATH + 16] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD slash = length;
    while (slash > 0 && path[slash - 1] != L'\\')
        --slash;
    lstrcpyW(path + slash, L"msgtext.txt");
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    DWORD wrote = 0;
    const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &wrote, nullptr);
    CloseHandle(file);
    return ok ? 0 : 2;
}
