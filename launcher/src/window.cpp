/*
 * Builds the launcher's window, runs its message loop and hands each message to the method that
 * acts on it. runWindow() makes a Window on the stack and calls run(), which creates the controls,
 * fills them from the catalogue and then loops until WM_QUIT. proc() finds the Window through the
 * handle's user data and handle() sorts the messages; searching, icon loading and later filling of
 * the tree also start there, on the same thread. The scale in m_dpi is shared by placing, minimum
 * size and scale changes, so it is set before sizes are worked out from it.
 */
#include "window.h"

#include "launcherwindow.h"
#include "programfiles.h"
#include "dpi.h"
#include "texts.h"

#include <commctrl.h>

#include <algorithm>

namespace quenlo::launcher {
namespace {

constexpr wchar_t kClassName[] = L"QuenloAutorun";

// The volume's root is found first because GetVolumeInformationW takes a root and not any folder.
// A failed call gives an empty label, the same as a disc without one, and create() then uses
// kCaption.
std::wstring volumeLabel(const std::wstring &folder)
{
    wchar_t root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(folder.c_str(), root, MAX_PATH))
        return {};
    wchar_t label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(root, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0))
        return {};
    return label;
}

} // namespace

std::wstring windowText(HWND w)
{
    // One more character than the length makes room for the terminator, and resize() then cuts to
    // what was copied: for "abc" the buffer holds 4 and the result 3.
    std::wstring text(size_t(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(w, text.data(), int(text.size()))));
    return text;
}

int Window::run(int show)
{
    create();
    ShowWindow(m_window, show);
    UpdateWindow(m_window);
    closeIfFilled(); // a tree that the first fill filled and that asked for no icon
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error, so > 0 ends the loop on both.
    // filterKey() comes first, before the dialog manager can use up the key.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (filterKey(msg))
            continue;
        // The dialog manager gives Tab, Enter (Start), Escape (Exit) and the Alt shortcuts.
        if (IsDialogMessageW(m_window, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Freed only after the loop, since the controls may use the font and the image list for as
    // long as the window lives.
    if (m_font)
        DeleteObject(m_font);
    if (m_images)
        ImageList_Destroy(m_images);
    return int(msg.wParam);
}

void Window::create()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring discIcon = m_reading.folder() + L"Icon.ico";
    const int big = GetSystemMetrics(SM_CXICON), small = GetSystemMetrics(SM_CXSMICON);
    m_bigIcon = iconFile(discIcon, big);
    m_smallIcon = iconFile(discIcon, small);
    // Each size falls back by itself to the launcher's own icon, resource 1, when the disc's
    // Icon.ico gave none.
    if (!m_bigIcon)
        m_bigIcon = HICON(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, big, big, 0));
    if (!m_smallIcon)
        m_smallIcon = HICON(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, small, small, 0));

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = m_bigIcon;
    wc.hIconSm = m_smallIcon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);

    const std::wstring label = volumeLabel(m_reading.folder());
    m_caption = label.empty() ? texts::kCaption : label;
    // Resizable; not maximisable, as a dialog. The background is not painted over the controls:
    // a larger window left the moved buttons blank until they were hovered.
    m_window = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, m_caption.c_str(),
                               (WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX) | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                               kWidth, kHeight, nullptr, nullptr, instance, this);

    m_icon = child(L"STATIC", nullptr, SS_ICON | SS_CENTERIMAGE, IdIcon);
    SendMessageW(m_icon, STM_SETICON, WPARAM(m_bigIcon), 0);
    m_prompt = child(L"STATIC", nullptr, SS_LEFT | SS_CENTERIMAGE, IdPrompt);
    // The label just before the box, so its Alt shortcut reaches the box.
    m_searchLabel = child(L"STATIC", texts::kSearch, SS_LEFT | SS_CENTERIMAGE, IdSearchLabel);
    m_search = child(L"EDIT", nullptr, WS_TABSTOP | ES_AUTOHSCROLL, IdSearch, WS_EX_CLIENTEDGE);
    SendMessageW(m_search, EM_SETCUEBANNER, TRUE, LPARAM(texts::kSearchHint));
    m_tree =
        child(WC_TREEVIEWW, nullptr, WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
              IdTree, WS_EX_CLIENTEDGE);
    // Not a tab stop: a multi-line edit keeps Tab for itself, and keyboard users would be caught.
    m_details =
        child(L"EDIT", nullptr, WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, IdDetails, WS_EX_CLIENTEDGE);
    m_note = child(L"STATIC", nullptr, SS_LEFT, IdNote);
    // Tab order as created: Start, Open folder, Copy serial number, then the readme.
    m_start = child(L"BUTTON", texts::kStart, WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    m_folder = child(L"BUTTON", texts::kOpenFolder, WS_TABSTOP | BS_PUSHBUTTON, IdFolder);
    m_serial = child(L"BUTTON", texts::kCopySerial, WS_TABSTOP | BS_PUSHBUTTON, IdSerial);
    m_readme = child(L"BUTTON", texts::kShowReadme, WS_TABSTOP | BS_PUSHBUTTON, IdReadme);
    m_exit = child(L"BUTTON", texts::kExit, WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);

    // Taken once the controls exist, as the prompt, the note and the tree are filled from it. The
    // groups hold indexes into m_programs, so that list must keep its order while they are in use.
    m_catalogue = m_reading.take();
    m_programs = programsOf(m_catalogue.entries);
    m_groups = groupsOf(m_programs);
    SetWindowTextW(m_prompt, m_catalogue.found() ? texts::kPrompt : texts::kNoCataloguePrompt);
    std::wstring note;
    // levelItem is dereferenced on the word of levelError alone, so the catalogue must set both
    // together.
    if (m_catalogue.levelError) {
        note = texts::kLevelNote;
        note.replace(note.find(L"%s"), 2, clipped(*m_catalogue.levelItem));
    }
    if (!m_catalogue.decodedWhole)
        note += (note.empty() ? L"" : L" ") + std::wstring(texts::kUndecodedNote);
    SetWindowTextW(m_note, note.c_str());
    ShowWindow(m_note, note.empty() ? SW_HIDE : SW_SHOW);

    // place() comes first because it settles the window's DPI; the icons are reset after that, in
    // the same order as on WM_DPICHANGED, and then the tree is filled.
    place();
    resetIcons();
    fillTree();
    showSelection();
    // Without a program to choose, the keyboard starts on the Open folder button.
    SetFocus(m_catalogue.found() && !m_programs.empty() ? m_tree : m_folder);
}

// Centred on the monitor that holds the mouse pointer, at that monitor's scale.
void Window::place()
{
    POINT pointer{};
    GetCursorPos(&pointer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    const RECT &work = monitor.rcWork;
    // The size is first cut to the work area, so a large scale cannot push the edges off the
    // monitor. With a work area from 0 to 1920 and w = 800, the left edge is (1920 - 800) / 2 =
    // 560.
    auto centre = [&](int w, int h) {
        w = std::min<int>(w, work.right - work.left);
        h = std::min<int>(h, work.bottom - work.top);
        SetWindowPos(m_window, nullptr, work.left + (work.right - work.left - w) / 2,
                     work.top + (work.bottom - work.top - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // First there, so that the window takes that monitor's DPI, then at its size for it.
    centre(kWidth, kHeight);
    applyDpi(dpi::of(m_window));
    centre(dpi::scale(kWidth, m_dpi), dpi::scale(kHeight, m_dpi));
}

HWND Window::child(const wchar_t *cls, const wchar_t *text, DWORD style, int id, DWORD exStyle)
{
    // For a child window the menu parameter carries the control's id, which comes back in
    // WM_COMMAND and WM_NOTIFY. Controls start at 0 × 0 and show nothing until they are given a
    // place.
    return CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

LRESULT CALLBACK Window::proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // WM_NCCREATE brings the pointer that create() passed as the last argument of CreateWindowExW.
    // m_window is set here already, because handle() uses it for messages that arrive before
    // CreateWindowExW returns.
    if (msg == WM_NCCREATE) {
        auto *self = static_cast<Window *>(reinterpret_cast<CREATESTRUCTW *>(lp)->lpCreateParams);
        self->m_window = w;
        SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<Window *>(GetWindowLongPtrW(w, GWLP_USERDATA));
    // WM_GETMINMAXINFO comes even before WM_NCCREATE, when no pointer is stored yet, and gets the
    // default handling.
    return self ? self->handle(msg, wp, lp) : DefWindowProcW(w, msg, wp, lp);
}

LRESULT Window::handle(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // IsDialogMessageW asks this to learn which button Enter presses; a window of an ordinary
    // class has to answer for itself.
    case DM_GETDEFID:
        return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            start();
            return 0;
        case IdFolder:
            openFolder();
            return 0;
        case IdSerial:
            copySerial();
            return 0;
        case IdReadme:
            openReadme();
            return 0;
        case IdSearch:
            // An edit box sends its other notifications, such as focus changes, through WM_COMMAND
            // too; only a changed text counts.
            if (HIWORD(wp) == EN_CHANGE)
                searchChanged();
            return 0;
        case IDCANCEL:
            DestroyWindow(m_window);
            return 0;
        }
        break;
    case WM_NOTIFY: {
        const auto *header = reinterpret_cast<const NMHDR *>(lp);
        if (header->idFrom != IdTree)
            break;
        if (header->code == TVN_GETDISPINFOW) {
            // The tree asks for an item's data when it needs it, and itemInfo() writes the answer
            // into the structure behind lp.
            itemInfo(*reinterpret_cast<NMTVDISPINFOW *>(lp));
            return 0;
        } else if (header->code == TVN_ITEMEXPANDINGW) {
            expanding(*reinterpret_cast<const NMTREEVIEWW *>(lp));
            return FALSE;
        } else if (header->code == TVN_SELCHANGEDW) {
            SetWindowTextW(m_prompt, texts::kPrompt);
            showSelection();
        } else if (header->code == NM_DBLCLK && selectedProgram()) {
            // Only on a program: a double click on a category goes on to the tree, which opens or
            // closes the branch. TRUE keeps the tree from its own handling.
            start();
            return TRUE;
        } else if (header->code == NM_RETURN) {
            start();
            return TRUE;
        }
        break;
    }
    case WM_ACTIVATE:
        // As a dialog does: the control that had the focus gets it back after a message box.
        if (LOWORD(wp) == WA_INACTIVE) {
            if (const HWND focus = GetFocus(); focus && IsChild(m_window, focus))
                m_lastFocus = focus;
        } else if (m_lastFocus && IsWindow(m_lastFocus) && IsWindowEnabled(m_lastFocus)) {
            // Returning here skips DefWindowProcW, which would put the focus on the window itself.
            // A control disabled in the meantime is passed over by the test above.
            SetFocus(m_lastFocus);
            return 0;
        }
        break;
    case WM_SIZE:
        layout();
        return 0;
    case WM_TIMER:
        if (wp == kSearchTimer)
            applySearch();
        return 0;
    case kLoadIcons:
        loadIcons();
        return 0;
    case kFillMore:
        fillLater();
        return 0;
    case WM_GETMINMAXINFO: {
        auto *info = reinterpret_cast<MINMAXINFO *>(lp);
        info->ptMinTrackSize.x = dpi::scale(kMinWidth, m_dpi);
        info->ptMinTrackSize.y = dpi::scale(kMinHeight, m_dpi);
        return 0;
    }
    case 0x02E0: { // WM_DPICHANGED: the window moved to a monitor of another scale
        const RECT *suggested = reinterpret_cast<const RECT *>(lp);
        // Set before SetWindowPos, which sends size messages at once: the minimum size must
        // already be worked out at the new scale. A value of 144 stands for 150 %.
        m_dpi = HIWORD(wp);
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        applyDpi(HIWORD(wp));
        resetIcons();
        InvalidateRect(m_tree, nullptr, TRUE);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(m_window, msg, wp, lp);
}

int runWindow(CatalogueReading &reading, int show, bool closeWhenFilled)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // The window's user data points to this object, so it has to outlive the loop in run().
    Window window(reading, closeWhenFilled);
    return window.run(show);
}

} // namespace quenlo::launcher
