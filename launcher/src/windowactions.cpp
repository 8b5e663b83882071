#include "launcherwindow.h"

#include "discfiles.h"
#include "launch.h"
#include "texts.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>

namespace quenlo::launcher {

void Window::fillTree()
{
    HTREEITEM first = nullptr;
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const Group &group = m_groups[g];
        TVINSERTSTRUCTW item{};
        item.hInsertAfter = TVI_LAST;
        item.item.mask = TVIF_TEXT | TVIF_PARAM;
        item.item.lParam = -LPARAM(g) - 1; // a category: below 0, a program: its index
        std::wstring title = group.category.empty() ? texts::kNoCategory : group.category;
        item.item.pszText = title.data();
        item.hParent = TVI_ROOT;
        const HTREEITEM parent = TreeView_InsertItem(m_tree, &item);
        if (!first)
            first = parent;
        for (const size_t i : group.programs) {
            std::wstring name = m_programs[i].name;
            item.hParent = parent;
            item.item.pszText = name.data();
            item.item.lParam = LPARAM(i);
            TreeView_InsertItem(m_tree, &item);
        }
        TreeView_Expand(m_tree, parent, TVE_EXPAND);
    }
    if (first)
        TreeView_SelectItem(m_tree, first);
}

const Program *Window::selectedProgram() const
{
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = TreeView_GetSelection(m_tree);
    if (!item.hItem || !TreeView_GetItem(m_tree, &item) || item.lParam < 0)
        return nullptr;
    return &m_programs[size_t(item.lParam)];
}

std::wstring Window::selectedCategory() const
{
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = TreeView_GetSelection(m_tree);
    if (!item.hItem || !TreeView_GetItem(m_tree, &item) || item.lParam >= 0)
        return {};
    return m_groups[size_t(-item.lParam - 1)].category;
}

void Window::showSelection()
{
    std::wstring text;
    const Program *program = selectedProgram();
    if (!m_catalogue.found()) {
        text = texts::kNoCatalogue + m_catalogue.file + L"\r\n" + systemMessage(m_catalogue.openError) + L"."
               + texts::kNoCatalogueHint;
    } else if (m_catalogue.encoding != Encoding::Cp1251) {
        text = texts::kWrongEncoding;
        text.replace(text.find(L"%s"), 2, m_catalogue.encoding == Encoding::Utf8Bom ? texts::kUtf8Bom : texts::kUtf16);
    } else if (m_programs.empty()) {
        text = texts::kEmptyCatalogue;
    } else if (program) {
        text = std::wstring(texts::kName) + program->name + L"\r\n" + texts::kPath
               + (program->path.empty() ? texts::kNoPath : program->path) + L"\r\n" + texts::kSerial
               + (program->hasSerial() ? program->serial : texts::kNoSerial);
    } else {
        text = texts::kPrompt;
    }
    SetWindowTextW(m_details, text.c_str());
    EnableWindow(m_start, program != nullptr);
    EnableWindow(m_serial, program && program->hasSerial());
}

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
    const Located located = locateOnDisc(m_catalogue.folder, program->path);
    if (located.verdict == Located::Missing)
        return message(texts::kFileNotFound + located.path, MB_ICONERROR);
    if (located.verdict == Located::Outside)
        return message(texts::kOutside + program->path, MB_ICONERROR);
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
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(m_window, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        message(texts::kOpenFailed + folder + L"\r\n" + systemMessage(GetLastError()), MB_ICONERROR);
}

void Window::copySerial()
{
    const Program *program = selectedProgram();
    if (!program || !program->hasSerial())
        return;
    const std::wstring &serial = program->serial;
    bool done = false;
    if (OpenClipboard(m_window)) {
        EmptyClipboard();
        const size_t bytes = (serial.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            memcpy(GlobalLock(memory), serial.c_str(), bytes);
            GlobalUnlock(memory);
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

} // namespace quenlo::launcher
