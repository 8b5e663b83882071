// For the launcher's tests: a program that leaves "started.txt" in its working directory, so a
// test sees that it was started, and where.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const HANDLE file = CreateFileW(L"started.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD wrote = 0;
    WriteFile(file, "started\r\n", 9, &wrote, nullptr);
    CloseHandle(file);
    return 0;
}
