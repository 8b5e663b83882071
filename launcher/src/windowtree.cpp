// The tree of programs: filled with texts and icons the control asks for when it draws them, so
// that a catalogue of any size shows at once; the search box narrows it.
#include "launcherwindow.h"

#include "dpi.h"
#include "launch.h"
#include "programfiles.h"
#include "systemdlls.h"
#include "texts.h"
#include "wording.h"

#include <algorithm>

namespace quenlo::launcher {
namespace {

constexpr int kIconUnknown = -1, kIconQueued = -2;
constexpr int kFolderImage = 0, kProgramImage = 1;
// Icons are read for this long at a time, so the window answers keys while a long list of them
// loads, and repaints once for many of them.
constexpr double kIconMilliseconds = 25;
// Past this many programs a search waits for a pause in the typing.
constexpr size_t kTypingPauseFrom = 2000;
constexpr size_t kOpenCategoriesUpTo = 200;
// The control measures every item again each time it is redrawn after a batch, so batches grow
// with the tree: the whole fill costs a few passes over it, not one per batch.
constexpr size_t kFirstFill = 300, kFillBatch = 10000;

double milliseconds()
{
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

LPARAM categoryParam(size_t group)
{
    return -LPARAM(group) - 1; // a category: below 0, a program: its index
}

HICON folderIcon(int size)
{
    // The shell's own closed-folder icon; its id is 4 on every Windows and under wine. Read from
    // shell32's resources alone while the shell is not loaded: loading it for one icon would
    // cost the window three DLLs.
    const HMODULE loaded = GetModuleHandleW(L"shell32.dll");
    const HMODULE shell = loaded ? loaded : systemResources(L"shell32.dll");
    const HICON icon = shell ? HICON(LoadImageW(shell, MAKEINTRESOURCEW(4), IMAGE_ICON, size, size, 0)) : nullptr;
    if (shell && !loaded)
        FreeLibrary(shell);
    if (icon)
        return icon;
    return HICON(LoadImageW(nullptr, MAKEINTRESOURCEW(32516), IMAGE_ICON, size, size, LR_SHARED)); // IDI_WINLOGO
}

} // namespace

void Window::resetIcons()
{
    const int size = dpi::scale(16, m_dpi);
    if (m_images)
        ImageList_Destroy(m_images);
    m_images = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 16, 64);
    const HICON folder = folderIcon(size);
    ImageList_AddIcon(m_images, folder);
    DestroyIcon(folder);
    // IDI_APPLICATION, shared: never destroyed.
    ImageList_AddIcon(m_images, HICON(LoadImageW(nullptr, MAKEINTRESOURCEW(32512), IMAGE_ICON, size, size, LR_SHARED)));
    m_iconIndex.assign(m_programs.size(), kIconUnknown);
    m_iconQueue.clear();
    TreeView_SetImageList(m_tree, m_images, TVSIL_NORMAL);
}

void Window::insertPrograms(HTREEITEM parent, size_t group)
{
    TVINSERTSTRUCTW item{};
    item.hParent = parent;
    item.hInsertAfter = TVI_LAST;
    item.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.item.pszText = LPSTR_TEXTCALLBACKW;
    item.item.iImage = item.item.iSelectedImage = I_IMAGECALLBACK;
    for (const size_t i : (*m_shown)[group].programs) {
        item.item.lParam = LPARAM(i);
        TreeView_InsertItem(m_tree, &item);
    }
}

void Window::fillTree()
{
    // One redraw at the end instead of one per item.
    SendMessageW(m_tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(m_tree);
    // Programs are inserted with their categories only while there are few of these: the
    // control takes far longer for items spread over many parents, so then a category gets its
    // programs when it is opened.
    m_fillOpen = m_shown->size() <= kOpenCategoriesUpTo;
    m_fillGroup = m_fillNext = m_filled = 0;
    m_fillParent = nullptr;
    // More than a window's height of items, and the rest follows once the window is shown.
    fillMore(kFirstFill);
    HTREEITEM first = TreeView_GetRoot(m_tree);
    if (first) {
        // A search selects its first match, so Enter starts it.
        if (!m_query.empty()) {
            TreeView_Expand(m_tree, first, TVE_EXPAND);
            if (const HTREEITEM program = TreeView_GetChild(m_tree, first))
                first = program;
        }
        TreeView_SelectItem(m_tree, first);
    }
    SendMessageW(m_tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_tree, nullptr, TRUE);
    if (!first)
        showSelection();
}

// Inserts up to `count` more items in tree order; posts itself again while some are left.
void Window::fillMore(size_t count)
{
    TVINSERTSTRUCTW category{};
    category.hParent = TVI_ROOT;
    category.hInsertAfter = TVI_LAST;
    category.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN;
    category.item.pszText = LPSTR_TEXTCALLBACKW;
    category.item.iImage = category.item.iSelectedImage = kFolderImage;
    category.item.cChildren = 1;
    category.item.stateMask = TVIS_EXPANDED;
    category.item.state = m_fillOpen ? TVIS_EXPANDED : 0;
    TVINSERTSTRUCTW program{};
    program.hInsertAfter = TVI_LAST;
    program.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    program.item.pszText = LPSTR_TEXTCALLBACKW;
    program.item.iImage = program.item.iSelectedImage = I_IMAGECALLBACK;
    for (; count > 0 && m_fillGroup < m_shown->size(); --count, ++m_filled) {
        if (!m_fillParent) {
            category.item.lParam = categoryParam(m_fillGroup);
            m_fillParent = TreeView_InsertItem(m_tree, &category);
            if (!m_fillOpen || (*m_shown)[m_fillGroup].programs.empty()) {
                m_fillParent = nullptr;
                ++m_fillGroup;
            }
            continue;
        }
        const std::vector<size_t> &programs = (*m_shown)[m_fillGroup].programs;
        program.hParent = m_fillParent;
        program.item.lParam = LPARAM(programs[m_fillNext]);
        TreeView_InsertItem(m_tree, &program);
        if (++m_fillNext == programs.size()) {
            m_fillParent = nullptr;
            m_fillNext = 0;
            ++m_fillGroup;
        }
    }
    if (m_fillGroup < m_shown->size())
        PostMessageW(m_window, kFillMore, 0, 0);
    else
        closeIfFilled();
}

void Window::closeIfFilled()
{
    if (m_closeWhenFilled && IsWindowVisible(m_window) && m_fillGroup >= m_shown->size() && m_iconQueue.empty()
        && !m_iconsPosted)
        PostQuitMessage(0); // leaves the window mapped: wine without a window manager waits 2 s to unmap one
}

void Window::fillLater()
{
    if (m_fillGroup >= m_shown->size())
        return; // done, or a message of a fill that a search replaced
    SendMessageW(m_tree, WM_SETREDRAW, FALSE, 0);
    fillMore(std::max(kFillBatch, m_filled));
    SendMessageW(m_tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_tree, nullptr, FALSE);
}

void Window::expanding(const NMTREEVIEWW &change)
{
    if (!(change.action & TVE_EXPAND) || change.itemNew.lParam >= 0 || TreeView_GetChild(m_tree, change.itemNew.hItem))
        return;
    insertPrograms(change.itemNew.hItem, size_t(-change.itemNew.lParam - 1));
}

void Window::itemInfo(NMTVDISPINFOW &info)
{
    TVITEMW &item = info.item;
    const bool category = item.lParam < 0;
    if ((item.mask & TVIF_TEXT) && item.cchTextMax > 0) {
        const std::wstring *text = nullptr;
        if (category) {
            // Asked while the items of a former search are deleted, the index may be stale.
            const size_t g = size_t(-item.lParam - 1);
            text = g < m_shown->size() && !(*m_shown)[g].category.empty() ? &(*m_shown)[g].category : nullptr;
        } else {
            text = &m_programs[size_t(item.lParam)].name;
        }
        // The control gives a buffer of its own size: a longer name is cut to it.
        lstrcpynW(item.pszText, text ? text->c_str() : texts::kNoCategory, item.cchTextMax);
    }
    if (item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
        int image = kFolderImage;
        if (!category) {
            int &index = m_iconIndex[size_t(item.lParam)];
            if (index == kIconUnknown) {
                index = kIconQueued;
                m_iconQueue.push_back(size_t(item.lParam));
                if (!m_iconsPosted)
                    m_iconsPosted = PostMessageW(m_window, kLoadIcons, 0, 0);
            }
            image = index >= 0 ? index : kProgramImage;
        }
        item.iImage = item.iSelectedImage = image;
    }
}

void Window::loadIcons()
{
    m_iconsPosted = false;
    const int size = dpi::scale(16, m_dpi);
    const double until = milliseconds() + kIconMilliseconds;
    size_t done = 0;
    while (!m_iconQueue.empty() && (done == 0 || milliseconds() < until)) {
        const size_t i = m_iconQueue.back();
        m_iconQueue.pop_back();
        if (m_iconIndex[i] != kIconQueued)
            continue;
        int index = kProgramImage;
        if (const HICON icon = programIcon(m_catalogue.folder, m_programs[i], size)) {
            index = ImageList_AddIcon(m_images, icon);
            DestroyIcon(icon);
            if (index < 0)
                index = kProgramImage;
        }
        m_iconIndex[i] = index;
        ++done;
    }
    if (done)
        InvalidateRect(m_tree, nullptr, FALSE);
    if (!m_iconQueue.empty())
        m_iconsPosted = PostMessageW(m_window, kLoadIcons, 0, 0);
    else
        closeIfFilled();
}

void Window::searchChanged()
{
    m_searchPending = true;
    if (m_programs.size() < kTypingPauseFrom)
        applySearch();
    else
        SetTimer(m_window, kSearchTimer, 150, nullptr);
}

void Window::applySearch()
{
    KillTimer(m_window, kSearchTimer);
    if (!m_searchPending)
        return;
    m_searchPending = false;
    const std::wstring query = searchForm(lowerCase(windowText(m_search)));
    if (query == m_query)
        return;
    m_query = query;
    if (m_query.empty()) {
        m_shown = &m_groups;
    } else {
        if (m_lowered.empty()) {
            m_lowered.reserve(m_programs.size());
            for (const Program &p : m_programs)
                m_lowered.push_back(searchForm(lowerCase(p.name)));
        }
        m_found = matching(m_groups, [&](size_t i) { return m_lowered[i].find(m_query) != std::wstring::npos; });
        m_shown = &m_found;
    }
    fillTree();
}

// Keys of the search box and the tree that the dialog manager would take for itself.
bool Window::filterKey(MSG &msg)
{
    // Escape never closes the window: a user pressing it twice to clear the search would lose
    // it. It empties the box, then takes the focus to the tree; Exit and Alt+F4 close.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && (msg.hwnd == m_window || IsChild(m_window, msg.hwnd))) {
        if (GetWindowTextLengthW(m_search) > 0) {
            SetWindowTextW(m_search, L"");
            applySearch();
        } else if (msg.hwnd == m_search) {
            SetFocus(m_tree);
        }
        return true;
    }
    // The tree control keeps Alt+F4 to itself; the window closes from any of its controls.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4 && IsChild(m_window, msg.hwnd)) {
        PostMessageW(m_window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    if (msg.hwnd == m_search && msg.message == WM_KEYDOWN) {
        switch (msg.wParam) {
        case VK_RETURN:
            applySearch(); // then the dialog manager presses Start
            return false;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            applySearch();
            SendMessageW(m_tree, WM_KEYDOWN, msg.wParam, msg.lParam);
            return true;
        }
    }
    // Typing in the tree goes to the search box.
    if (msg.hwnd == m_tree && msg.message == WM_CHAR && msg.wParam >= 0x20 && msg.wParam != 0x7f) {
        SetFocus(m_search);
        const int end = GetWindowTextLengthW(m_search);
        SendMessageW(m_search, EM_SETSEL, WPARAM(end), LPARAM(end));
        SendMessageW(m_search, WM_CHAR, msg.wParam, msg.lParam);
        return true;
    }
    return false;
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
    return (*m_shown)[size_t(-item.lParam - 1)].category;
}

void Window::showSelection()
{
    std::wstring text;
    const Program *program = selectedProgram();
    m_readmePath.clear();
    if (!m_catalogue.found()) {
        text = texts::kNoCatalogue + m_catalogue.file + L"\r\n" + systemMessage(m_catalogue.openError, m_catalogue.file)
               + L"." + texts::kNoCatalogueHint;
    } else if (m_programs.empty()) {
        text = texts::kEmptyCatalogue;
    } else if (program) {
        const ProgramFiles files = readProgramFiles(m_catalogue.folder, *program);
        m_readmePath = files.readme;
        text = detailsText(*program, files);
    } else if (m_shown->empty()) {
        text = texts::kNothingFound;
    } else {
        text = texts::kPrompt;
    }
    SetWindowTextW(m_details, text.c_str());
    EnableWindow(m_start, program != nullptr);
    EnableWindow(m_serial, program && program->hasSerial());
    EnableWindow(m_readme, !m_readmePath.empty());
}

} // namespace quenlo::launcher
