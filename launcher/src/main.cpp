// Autorun.exe: the program a prepared disc starts when it is inserted. It lists the programs of
// the catalogue Files.txt beside it and starts the one the user picks.
#include "disccatalogue.h"
#include "dpi.h"
#include "listmode.h"
#include "loadconfig.h"
#include "systemdlls.h"
#include "window.h"

#include <cstdlib>
#include <string>
#include <string_view>

using namespace quenlo::launcher;

namespace {

// The test modes: "--list", "--entries", "--details" or "--filled", the one argument after the
// program's own name (either may be quoted), else none. Read without the shell, which a plain
// start does not need.
std::wstring testMode()
{
    constexpr std::wstring_view blanks = L" \t";
    std::wstring_view line = GetCommandLineW();
    const bool quotedName = line.starts_with(L'"');
    const size_t nameEnd = quotedName ? line.find(L'"', 1) : line.find_first_of(blanks);
    if (nameEnd == std::wstring_view::npos)
        return {};
    line.remove_prefix(nameEnd + (quotedName ? 1 : 0));
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::wstring_view::npos)
        return {};
    std::wstring_view argument = line.substr(first, line.find_last_not_of(blanks) - first + 1);
    if (argument.size() >= 2 && argument.starts_with(L'"') && argument.ends_with(L'"'))
        argument = argument.substr(1, argument.size() - 2);
    // Two arguments, or quotes inside one, name no mode.
    if (argument.find_first_of(L" \t\"") != std::wstring_view::npos)
        return {};
    return std::wstring(argument);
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
    // --filled, for the benchmark: the window closes once its tree holds every program.
    return runWindow(reading, show, mode == L"--filled");
}
