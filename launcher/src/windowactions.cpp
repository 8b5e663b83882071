#include "launcherwindow.h"

#include "discfiles.h"
#include "launch.h"
#include "programfiles.h"
#include "systemdlls.h"
#include "texts.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>

namespace quenlo::launcher {

void Window::message(const std::wstring &text, UINT icon) const
{
    MessageBoxW(m_window, text.c_str(), m_caption.c_str(), MB_OK | icon);
}

void Window::start()
{
    const Program *program = selectedProgram();
    if (!program) {
        // Enter on a category opens or closes it.
        if (const HTREEITEM item = TreeView_GetSelection(m_tree))
            TreeView_Expand(m_tree, item, TVE_TOGGLE);
        return;
    }
    // A missing file is reported with the path that was looked for, one outside the disc with the
    // path as the catalogue has it.
    const Located located = locateOnDisc(m_catalogue.folder, program->path);
    if (located.verdict == Located::Missing)
        return message(texts::kFileNotFound + located.path, MB_ICONERROR);
    if (located.verdict == Located::Outside)
        return message(texts::kOutside + program->path, MB_ICONERROR);
    // An empty text means that the start succeeded.
    if (const std::wstring problem = startOnDisc(m_window, m_catalogue.folder, located); !problem.empty())
        message(problem, MB_ICONERROR);
}

void Window::openFolder()
{
    std::wstring folder = m_catalogue.folder;
    if (const Program *program = selectedProgram()) {
        const Located located = locateOnDisc(m_catalogue.folder, program->path);
        if (located.verdict == Located::Missing)
            return message(texts::kFileNotFound + located.path, MB_ICONERROR);
        if (located.verdict == Located::Outside)
            return message(texts::kOutside + program->path, MB_ICONERROR);
        folder = located.folder;
    } else if (const std::wstring category = selectedCategory(); !category.empty()) {
        const std::wstring candidate = m_catalogue.folder + category + L"\\";
        if (folderOnDisc(m_catalogue.folder, candidate))
            folder = candidate;
    }
    loadShell();
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(m_window, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        message(texts::kOpenFailed + folder + L"\r\n" + systemMessage(GetLastError(), folder), MB_ICONERROR);
}

void Window::copySerial()
{
    const Program *program = selectedProgram();
    // A category has no serial number, nor do some programs; showSelection disables the button for
    // both.
    if (!program || !program->hasSerial())
        return;
    const std::wstring &serial = program->serial;
    bool done = false;
    // Fails while another program holds the clipboard open; done then stays false and the user is
    // told.
    if (OpenClipboard(m_window)) {
        EmptyClipboard();
        // CF_UNICODETEXT needs the terminating zero: 10 characters take 22 bytes.
        const size_t bytes = (serial.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            memcpy(GlobalLock(memory), serial.c_str(), bytes);
            GlobalUnlock(memory);
            // Once this succeeds the system owns the memory, so it is freed here only on failure.
            done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            if (!done)
                GlobalFree(memory);
        }
        CloseClipboard();
    }
    if (!done)
        message(texts::kClipboardFailed, MB_ICONERROR);
    else
        SetWindowTextW(m_prompt, texts::kSerialCopied);
}

// The readme is looked for again: the disc may have changed since the program was selected.
void Window::openReadme()
{
    if (m_readmePath.empty())
        return;
    const std::wstring path = readmeOnDisc(m_catalogue.folder, m_readmePath);
    if (path.empty())
        return message(texts::kFileNotFound + m_catalogue.folder + m_readmePath, MB_ICONERROR);
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
    loadShell();
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(m_window, L"open", path.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL));
    if (result <= 32)
        message(texts::kReadmeFailed + path + L"\r\n" + systemMessage(GetLastError(), path), MB_ICONERROR);
}

} // namespace quenlo::launcher
