// For the launcher's tests: mklnk.exe <shortcut.lnk> <target> writes a real shortcut with
// IShellLinkW, as Explorer makes them.
#include <windows.h>
#include <shlobj.h>

// Each step has its own exit code: 2 for a wrong argument count, 3 for COM, 4 for creating the
// link, 5 for setting the target or getting IPersistFile, 6 for saving.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int count = 0;
    wchar_t **args = CommandLineToArgvW(GetCommandLineW(), &count);
    // The program's own name counts as an argument, so two real ones make 3.
    if (!args || count != 3)
        return 2;
    if (FAILED(CoInitialize(nullptr)))
        return 3;
    IShellLinkW *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void **>(&link))))
        return 4;
    int code = 5;
    IPersistFile *file = nullptr;
    if (SUCCEEDED(link->SetPath(args[2]))
        && SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)))) {
        code = SUCCEEDED(file->Save(args[1], TRUE)) ? 0 : 6;
        file->Release();
    }
    // COM objects have to be released before CoUninitialize.
    link->Release();
    CoUninitialize();
    return code;
}
