// Stands in for Windows' isoburn.exe in the test prefix's system folder: writes its command line
// (UTF-8) to the file named by QUENLO_ISOBURN_LOG, copies the image it is given to
// QUENLO_ISOBURN_COPY while it still exists, and ends as the real one does when its window is
// closed.
#include <string>
#include <windows.h>

namespace {

std::wstring variable(const wchar_t *name)
{
    wchar_t value[32768];
    const DWORD n = GetEnvironmentVariableW(name, value, 32768);
    return n > 0 && n < 32768 ? std::wstring(value, n) : std::wstring();
}

} // namespace

int main()
{
    const wchar_t *command = GetCommandLineW();
    const std::wstring log = variable(L"QUENLO_ISOBURN_LOG");
    if (!log.empty()) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, command, -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(size_t(n > 0 ? n - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, command, -1, utf8.data(), n, nullptr, nullptr);
        const HANDLE file = CreateFileW(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (file == INVALID_HANDLE_VALUE || !WriteFile(file, utf8.data(), DWORD(utf8.size()), &written, nullptr))
            return 2;
        CloseHandle(file);
    }
    int count = 0;
    wchar_t **args = CommandLineToArgvW(command, &count);
    const std::wstring copy = variable(L"QUENLO_ISOBURN_COPY");
    if (args && count >= 2 && !copy.empty() && !CopyFileW(args[count - 1], copy.c_str(), FALSE))
        return 3;
    return 0;
}
