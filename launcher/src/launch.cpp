#include "launch.h"

#include "discnames/casefold.h"
#include "discpath.h"
#include "filekinds.h"
#include "programfiles.h"
#include "shortcutfile.h"
#include "systemdlls.h"
#include "texts.h"
#include "wording.h"

#include <shellapi.h>
#include <shlobj.h>

namespace quenlo::launcher {
namespace {

struct ShortcutTarget {
    bool whole = true; // false: the file is cut short or damaged, and was not read
    std::wstring path;
    std::wstring arguments;
};

// The target IShellLinkW stores, without resolving it: Resolve could search the whole machine.
ShortcutTarget readShortcut(const std::wstring &file)
{
    using CreateFn = HRESULT(WINAPI *)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID *);
    ShortcutTarget target;
    // The shell's reader trusts the lengths in the file: it is given only a whole one.
    if (!shortcutComplete(readFileStart(file, DWORD(kLargestShortcut + 1)))) {
        target.whole = false;
        return target;
    }
    loadShell();
    const auto create = systemFunction<CreateFn>(L"ole32.dll", "CoCreateInstance");
    if (!create)
        return target;
    IShellLinkW *link = nullptr;
    if (FAILED(create(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void **>(&link))))
        return target;
    IPersistFile *persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&persist)))) {
        if (SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
            wchar_t path[MAX_PATH] = {};
            wchar_t arguments[INFOTIPSIZE] = {};
            if (link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK)
                target.path = path;
            if (SUCCEEDED(link->GetArguments(arguments, INFOTIPSIZE)))
                target.arguments = arguments;
        }
        persist->Release();
    }
    link->Release();
    return target;
}

// The part of `path` below `root` (which ends with "\"), letter case ignored as Windows does.
bool below(const std::wstring &root, const std::wstring &path, std::wstring &relative)
{
    if (path.size() <= root.size()
        || !discnames::sameName(toU16(std::wstring_view(path).substr(0, root.size())), toU16(root)))
        return false;
    relative = path.substr(root.size());
    return true;
}

std::wstring shellOpen(HWND owner, const std::wstring &path, const std::wstring &arguments, const std::wstring &folder)
{
    loadShell();
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        owner, nullptr, path.c_str(), arguments.empty() ? nullptr : arguments.c_str(), folder.c_str(), SW_SHOWNORMAL));
    if (result <= 32)
        return texts::kStartFailed + path + L"\r\n" + systemMessage(GetLastError(), path);
    return {};
}

std::wstring createProcess(HWND owner, const std::wstring &path, const std::wstring &arguments, const std::wstring &folder)
{
    std::wstring command = L"\"" + path + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process)) {
        const DWORD error = GetLastError();
        // A setup program that asks for administrator rights: only the shell can raise them.
        if (error == 740) // ERROR_ELEVATION_REQUIRED, Vista and later
            return shellOpen(owner, path, arguments, folder);
        return texts::kStartFailed + path + L"\r\n" + systemMessage(error, path);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {};
}

std::wstring startFile(HWND owner, const Located &file, const std::wstring &arguments)
{
    if (kindOf(file.path) == FileKind::Program)
        return createProcess(owner, file.path, arguments, file.folder);
    return shellOpen(owner, file.path, arguments, file.folder);
}

} // namespace

std::wstring systemMessage(DWORD error, const std::wstring &insert)
{
    wchar_t *buffer = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    // Inserts are never handed to FormatMessage: it would read arguments that are not there.
    std::wstring text = n ? withInserts(std::wstring_view(buffer, n), insert) : L"код " + std::to_wstring(error);
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return text;
}

std::wstring startOnDisc(HWND owner, const std::wstring &root, const Located &file)
{
    if (kindOf(file.path) != FileKind::Shortcut)
        return startFile(owner, file, L"");
    if (!readableShortcut(file.path))
        return texts::kShortcutRefused + file.path;
    const ShortcutTarget target = readShortcut(file.path);
    if (!target.whole)
        return texts::kShortcutDamaged + file.path;
    std::wstring relative;
    if (target.path.empty() || !below(root, target.path, relative))
        return texts::kShortcutOutside + (target.path.empty() ? file.path : target.path);
    const Located located = locateOnDisc(root, relative);
    if (located.verdict == Located::Missing)
        return texts::kFileNotFound + target.path;
    // A shortcut to a shortcut is not followed: one step is all the check can vouch for.
    if (located.verdict != Located::Ok || kindOf(located.path) == FileKind::Shortcut)
        return texts::kShortcutOutside + target.path;
    return startFile(owner, located, target.arguments);
}

} // namespace quenlo::launcher
