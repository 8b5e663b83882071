// Autorun.exe: the program a prepared disc starts when it is inserted. It lists the programs of
// the catalogue Files.txt beside it and starts the one the user picks.
#include "disccatalogue.h"
#include "dpi.h"
#include "listmode.h"
#include "window.h"

#include <shellapi.h>

#include <cstdlib>

using namespace quenlo::launcher;

namespace {

enum class Mode { Window, List, Details };

// The test modes; anything else opens the window.
Mode requestedMode()
{
    int count = 0;
    wchar_t **args = CommandLineToArgvW(GetCommandLineW(), &count);
    Mode mode = Mode::Window;
    if (args && count == 2 && lstrcmpW(args[1], L"--list") == 0)
        mode = Mode::List;
    else if (args && count == 2 && lstrcmpW(args[1], L"--details") == 0)
        mode = Mode::Details;
    if (args)
        LocalFree(args);
    return mode;
}

using CoInitializeExFn = HRESULT(WINAPI *)(void *, DWORD);

// ShellExecute may hand the file to a shell extension, which needs COM on this thread.
void initialiseCom()
{
    if (HMODULE ole = LoadLibraryW(L"ole32.dll"))
        if (auto fn =
                reinterpret_cast<CoInitializeExFn>(reinterpret_cast<void *>(GetProcAddress(ole, "CoInitializeEx"))))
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
    const Mode mode = requestedMode();
    if (mode != Mode::Window) {
        const DiscCatalogue catalogue = readCatalogue(moduleFolder());
        return mode == Mode::List ? listCatalogue(catalogue) : detailsOfCatalogue(catalogue);
    }
    CatalogueReading reading(moduleFolder());
    dpi::becomeAware();
    initialiseCom();
    return runWindow(reading, show);
}
