// Autorun.exe: the program a prepared disc starts when it is inserted. It lists the programs of
// the catalogue Files.txt beside it and starts the one the user picks.
#include "disccatalogue.h"
#include "dpi.h"
#include "listmode.h"
#include "loadconfig.h"
#include "systemdlls.h"
#include "window.h"

#include <shellapi.h>

#include <cstdlib>
#include <string>

using namespace quenlo::launcher;

namespace {

// The test modes: "--list", "--entries" or "--details", else none.
std::wstring testMode()
{
    int count = 0;
    wchar_t **args = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring mode = args && count == 2 ? args[1] : L"";
    if (args)
        LocalFree(args);
    return mode;
}

using CoInitializeExFn = HRESULT(WINAPI *)(void *, DWORD);

// ShellExecute may hand the file to a shell extension, which needs COM on this thread.
void initialiseCom()
{
    if (const auto fn = systemFunction<CoInitializeExFn>(L"ole32.dll", "CoInitializeEx"))
        fn(nullptr, 0x2 | 0x4); // COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE
}

} // namespace

// The library's default handler prints the exception's name through a demangler that is a
// sixth of the executable; a launcher with no console has nowhere to print it anyway.
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    abort();
}
} // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    loadSystemDlls(); // before anything can load a DLL
    if (!loadConfig())
        return 1;
    const std::wstring mode = testMode();
    if (!mode.empty()) {
        const DiscCatalogue catalogue = readCatalogue(moduleFolder());
        if (mode == L"--list")
            return listCatalogue(catalogue);
        if (mode == L"--entries")
            return listEntries(catalogue);
        if (mode == L"--details")
            return detailsOfCatalogue(catalogue);
    }
    // The window is made while the catalogue is read.
    CatalogueReading reading(moduleFolder());
    dpi::becomeAware();
    initialiseCom();
    return runWindow(reading, show);
}
