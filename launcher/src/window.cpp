#include "window.h"

#include "discfiles.h"
#include "discpath.h"
#include "dpi.h"
#include "texts.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

namespace quenlo::launcher {
namespace {

enum : int { IdTree = 100, IdDetails, IdPrompt, IdNote, IdIcon, IdFolder, IdSerial };
constexpr int kMargin = 10, kGap = 6, kButtonHeight = 26, kIconSize = 32;
constexpr wchar_t kClassName[] = L"QuenloAutorun";

std::wstring systemMessage(DWORD error)
{
    wchar_t *buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring text = n ? std::wstring(buffer, n) : L"код " + std::to_wstring(error);
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return text;
}

std::wstring windowText(HWND w)
{
    std::wstring text(size_t(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(w, text.data(), int(text.size()))));
    return text;
}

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

class Window {
public:
    explicit Window(const DiscCatalogue &catalogue)
        : m_catalogue(catalogue), m_programs(programsOf(catalogue.entries)), m_groups(groupsOf(m_programs))
    {
    }

    int run(int show);

private:
    static LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

    void create();
    HWND child(const wchar_t *cls, const wchar_t *text, DWORD style, int id, DWORD exStyle = 0);
    void applyDpi(UINT dpi);
    void layout();
    int textWidth(const std::wstring &text) const;
    void fillTree();
    void showSelection();
    const Program *selectedProgram() const;
    std::wstring selectedCategory() const;
    void start();
    void openFolder();
    void copySerial();
    void message(const std::wstring &text, UINT icon) const;

    const DiscCatalogue &m_catalogue;
    std::vector<Program> m_programs;
    std::vector<Group> m_groups;
    HWND m_window = nullptr, m_tree = nullptr, m_details = nullptr, m_prompt = nullptr, m_note = nullptr,
         m_icon = nullptr, m_start = nullptr, m_folder = nullptr, m_serial = nullptr, m_exit = nullptr;
    HFONT m_font = nullptr;
    HICON m_bigIcon = nullptr, m_smallIcon = nullptr;
    UINT m_dpi = 96;
    std::wstring m_caption;
};

int Window::run(int show)
{
    create();
    ShowWindow(m_window, show);
    UpdateWindow(m_window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The dialog manager gives Tab, Enter (Start), Escape (Exit) and the Alt shortcuts.
        if (IsDialogMessageW(m_window, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (m_font)
        DeleteObject(m_font);
    return int(msg.wParam);
}

void Window::create()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring iconFile = m_catalogue.folder + L"Icon.ico";
    const int big = GetSystemMetrics(SM_CXICON), small = GetSystemMetrics(SM_CXSMICON);
    m_bigIcon = HICON(LoadImageW(nullptr, iconFile.c_str(), IMAGE_ICON, big, big, LR_LOADFROMFILE));
    m_smallIcon = HICON(LoadImageW(nullptr, iconFile.c_str(), IMAGE_ICON, small, small, LR_LOADFROMFILE));
    if (!m_bigIcon)
        m_bigIcon = HICON(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, big, big, 0));
    if (!m_smallIcon)
        m_smallIcon = HICON(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, small, small, 0));

    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = m_bigIcon;
    wc.hIconSm = m_smallIcon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);

    const std::wstring label = volumeLabel(m_catalogue.folder);
    m_caption = label.empty() ? texts::kCaption : label;
    m_window = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, m_caption.c_str(),
                               WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, CW_USEDEFAULT, CW_USEDEFAULT, 640, 440,
                               nullptr, nullptr, instance, this);

    m_icon = child(L"STATIC", nullptr, SS_ICON | SS_CENTERIMAGE, IdIcon);
    SendMessageW(m_icon, STM_SETICON, WPARAM(m_bigIcon), 0);
    m_prompt = child(L"STATIC", m_catalogue.found() ? texts::kPrompt : texts::kNoCataloguePrompt,
                     SS_LEFT | SS_CENTERIMAGE, IdPrompt);
    m_tree = child(WC_TREEVIEWW, nullptr,
                   WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, IdTree,
                   WS_EX_CLIENTEDGE);
    // Not a tab stop: a multi-line edit keeps Tab for itself, and keyboard users would be caught.
    m_details = child(L"EDIT", nullptr, WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, IdDetails,
                      WS_EX_CLIENTEDGE);
    m_note = child(L"STATIC", nullptr, SS_LEFT, IdNote);
    m_start = child(L"BUTTON", texts::kStart, WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    m_folder = child(L"BUTTON", texts::kOpenFolder, WS_TABSTOP | BS_PUSHBUTTON, IdFolder);
    m_serial = child(L"BUTTON", texts::kCopySerial, WS_TABSTOP | BS_PUSHBUTTON, IdSerial);
    m_exit = child(L"BUTTON", texts::kExit, WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);

    if (m_catalogue.levelError) {
        std::wstring note = texts::kLevelNote;
        note.replace(note.find(L"%s"), 2, *m_catalogue.levelItem);
        SetWindowTextW(m_note, note.c_str());
    }
    ShowWindow(m_note, m_catalogue.levelError ? SW_SHOW : SW_HIDE);

    applyDpi(dpi::of(m_window));
    SetWindowPos(m_window, nullptr, 0, 0, dpi::scale(640, m_dpi), dpi::scale(440, m_dpi), SWP_NOMOVE | SWP_NOZORDER);
    fillTree();
    showSelection();
    SetFocus(m_catalogue.found() && !m_programs.empty() ? m_tree : m_folder);
}

HWND Window::child(const wchar_t *cls, const wchar_t *text, DWORD style, int id, DWORD exStyle)
{
    return CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

void Window::applyDpi(UINT dpi)
{
    m_dpi = dpi;
    NONCLIENTMETRICSW metrics {};
    // Built for XP, the structure lacks Vista's last field: the size every version accepts.
    metrics.cbSize = sizeof metrics;
    LOGFONTW font {};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        font = metrics.lfMessageFont;
        font.lfHeight = MulDiv(font.lfHeight, int(dpi), int(dpi::of(nullptr)));
    } else {
        font.lfHeight = -MulDiv(9, int(dpi), 72);
        lstrcpyW(font.lfFaceName, L"Tahoma");
    }
    if (m_font)
        DeleteObject(m_font);
    m_font = CreateFontIndirectW(&font);
    for (HWND w : {m_prompt, m_tree, m_details, m_note, m_start, m_folder, m_serial, m_exit})
        SendMessageW(w, WM_SETFONT, WPARAM(m_font), TRUE);
    TreeView_SetIndent(m_tree, dpi::scale(19, dpi));
    layout();
}

int Window::textWidth(const std::wstring &text) const
{
    HDC dc = GetDC(m_window);
    const HGDIOBJ old = SelectObject(dc, m_font);
    RECT r {0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    return r.right - r.left;
}

void Window::layout()
{
    if (!m_window || !m_exit)
        return;
    RECT client {};
    GetClientRect(m_window, &client);
    const int m = dpi::scale(kMargin, m_dpi), gap = dpi::scale(kGap, m_dpi);
    const int bh = dpi::scale(kButtonHeight, m_dpi), icon = dpi::scale(kIconSize, m_dpi);
    const int width = client.right, height = client.bottom;

    MoveWindow(m_icon, m, m, icon, icon, TRUE);
    MoveWindow(m_prompt, m + icon + gap, m, std::max(0, width - 2 * m - icon - gap), icon, TRUE);

    // Buttons as wide as their texts, so no text is cut off at any DPI or font.
    int x = m;
    const int by = height - m - bh;
    for (HWND b : {m_start, m_folder, m_serial}) {
        const int bw = std::max(dpi::scale(88, m_dpi), textWidth(windowText(b)) + dpi::scale(24, m_dpi));
        MoveWindow(b, x, by, bw, bh, TRUE);
        x += bw + gap;
    }
    const int ew = std::max(dpi::scale(88, m_dpi), textWidth(windowText(m_exit)) + dpi::scale(24, m_dpi));
    MoveWindow(m_exit, std::max(x, width - m - ew), by, ew, bh, TRUE);

    int bottom = by - gap;
    if (IsWindowVisible(m_note)) {
        const std::wstring note = windowText(m_note);
        HDC dc = GetDC(m_window);
        const HGDIOBJ old = SelectObject(dc, m_font);
        RECT r {0, 0, std::max(1, width - 2 * m), 0};
        DrawTextW(dc, note.c_str(), int(note.size()), &r, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, old);
        ReleaseDC(m_window, dc);
        const int nh = r.bottom - r.top;
        MoveWindow(m_note, m, bottom - nh, width - 2 * m, nh, TRUE);
        bottom -= nh + gap;
    }
    const int top = m + icon + gap;
    const int treeWidth = (width - 2 * m - gap) * 9 / 20;
    MoveWindow(m_tree, m, top, treeWidth, std::max(0, bottom - top), TRUE);
    MoveWindow(m_details, m + treeWidth + gap, top, std::max(0, width - 2 * m - gap - treeWidth),
               std::max(0, bottom - top), TRUE);
}

void Window::fillTree()
{
    HTREEITEM first = nullptr;
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const Group &group = m_groups[g];
        TVINSERTSTRUCTW item {};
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
    TVITEMW item {};
    item.mask = TVIF_PARAM;
    item.hItem = TreeView_GetSelection(m_tree);
    if (!item.hItem || !TreeView_GetItem(m_tree, &item) || item.lParam < 0)
        return nullptr;
    return &m_programs[size_t(item.lParam)];
}

std::wstring Window::selectedCategory() const
{
    TVITEMW item {};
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
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(m_window, nullptr, located.path.c_str(), nullptr, located.folder.c_str(), SW_SHOWNORMAL));
    if (result <= 32)
        message(texts::kStartFailed + located.path + L"\r\n" + systemMessage(GetLastError()), MB_ICONERROR);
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
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(m_window, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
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

LRESULT CALLBACK Window::proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto *self = static_cast<Window *>(reinterpret_cast<CREATESTRUCTW *>(lp)->lpCreateParams);
        self->m_window = w;
        SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<Window *>(GetWindowLongPtrW(w, GWLP_USERDATA));
    return self ? self->handle(msg, wp, lp) : DefWindowProcW(w, msg, wp, lp);
}

LRESULT Window::handle(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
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
        case IDCANCEL:
            DestroyWindow(m_window);
            return 0;
        }
        break;
    case WM_NOTIFY: {
        const auto *header = reinterpret_cast<const NMHDR *>(lp);
        if (header->idFrom != IdTree)
            break;
        if (header->code == TVN_SELCHANGEDW) {
            SetWindowTextW(m_prompt, texts::kPrompt);
            showSelection();
        } else if (header->code == NM_DBLCLK && selectedProgram()) {
            start();
            return TRUE;
        } else if (header->code == NM_RETURN) {
            start();
            return TRUE;
        }
        break;
    }
    case WM_SIZE:
        layout();
        return 0;
    case WM_GETMINMAXINFO: {
        auto *info = reinterpret_cast<MINMAXINFO *>(lp);
        info->ptMinTrackSize.x = dpi::scale(560, m_dpi);
        info->ptMinTrackSize.y = dpi::scale(300, m_dpi);
        return 0;
    }
    case 0x02E0: { // WM_DPICHANGED: the window moved to a monitor of another scale
        const RECT *suggested = reinterpret_cast<const RECT *>(lp);
        m_dpi = HIWORD(wp);
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        applyDpi(HIWORD(wp));
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(m_window, msg, wp, lp);
}

} // namespace

int runWindow(const DiscCatalogue &catalogue, int show)
{
    INITCOMMONCONTROLSEX controls {sizeof controls, ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    Window window(catalogue);
    return window.run(show);
}

} // namespace quenlo::launcher
