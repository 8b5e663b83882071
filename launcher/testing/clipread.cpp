// For the launcher's tests: writes the clipboard's text as UTF-8 to "clipboard.txt" beside
// this program.
#include <windows.h>

// The exit code tells the test what happened: 1 when the clipboard would not open, 2 when it held
// no text or the write failed, 0 once the text is in the file.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (!OpenClipboard(nullptr))
        return 1;
    int code = 2;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const auto *text = static_cast<const wchar_t *>(GlobalLock(data));
        char bytes[4096];
        // The length -1 converts the ending NUL too, so n counts it and n - 1 bytes are written:
        // "abc" gives n = 4 and a 3-byte file. Text needing more than 4096 bytes gives n = 0 and
        // exit code 2.
        const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
        GlobalUnlock(data);
        wchar_t path[MAX_PATH + 16] = {};
        const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
        DWORD slash = length;
        while (slash > 0 && path[slash - 1] != L'\\')
            --slash;
        lstrcpyW(path + slash, L"clipboard.txt");
        const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD wrote = 0;
        if (n > 0 && file != INVALID_HANDLE_VALUE && WriteFile(file, bytes, DWORD(n - 1), &wrote, nullptr))
            code = 0;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    CloseClipboard();
    return code;
}
