#include "launcherwindow.h"

#include "dpi.h"

#include <commctrl.h>

#include <algorithm>

namespace quenlo::launcher {

void Window::applyDpi(UINT dpi)
{
    m_dpi = dpi;
    NONCLIENTMETRICSW metrics{};
    // Built for XP, the structure lacks Vista's last field: the size every version accepts.
    metrics.cbSize = sizeof metrics;
    LOGFONTW font{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        font = metrics.lfMessageFont;
        // The metrics come at the DPI dpi::of(nullptr) gives, so the height is converted from
        // that: -12 at 96 becomes -18 at 144.
        font.lfHeight = MulDiv(font.lfHeight, int(dpi), int(dpi::of(nullptr)));
    } else {
        // 9 points at 72 to the inch, so -12 at 96 DPI; a negative height means the characters
        // without their internal leading.
        font.lfHeight = -MulDiv(9, int(dpi), 72);
        lstrcpyW(font.lfFaceName, L"Tahoma");
    }
    if (m_font)
        DeleteObject(m_font);
    m_font = CreateFontIndirectW(&font);
    // The icon control is left out, as it shows no text.
    for (HWND w :
         {m_prompt, m_searchLabel, m_search, m_tree, m_details, m_note, m_start, m_folder, m_serial, m_readme, m_exit})
        SendMessageW(w, WM_SETFONT, WPARAM(m_font), TRUE);
    TreeView_SetIndent(m_tree, dpi::scale(19, dpi));
    layout();
}

int Window::textWidth(const std::wstring &text) const
{
    HDC dc = GetDC(m_window);
    const HGDIOBJ old = SelectObject(dc, m_font);
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT measures without drawing. An ampersand that marks a shortcut is not counted,
    // just as it is not drawn in the label.
    DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    return r.right - r.left;
}

void Window::layout()
{
    if (!m_window || !m_exit)
        return;
    RECT client{};
    GetClientRect(m_window, &client);
    const int m = dpi::scale(kMargin, m_dpi), gap = dpi::scale(kGap, m_dpi);
    const int bh = dpi::scale(kButtonHeight, m_dpi), icon = dpi::scale(kIconSize, m_dpi);
    const int width = client.right, height = client.bottom;

    MoveWindow(m_icon, m, m, icon, icon, TRUE);
    MoveWindow(m_prompt, m + icon + gap, m, std::max(0, width - 2 * m - icon - gap), icon, TRUE);

    // Buttons as wide as their texts, so no text is cut off at any DPI or font.
    int x = m;
    const int by = height - m - bh;
    for (HWND b : {m_start, m_folder, m_serial, m_readme}) {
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
        RECT r{0, 0, std::max(1, width - 2 * m), 0};
        DrawTextW(dc, note.c_str(), int(note.size()), &r, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, old);
        ReleaseDC(m_window, dc);
        const int nh = r.bottom - r.top;
        MoveWindow(m_note, m, bottom - nh, width - 2 * m, nh, TRUE);
        bottom -= nh + gap;
    }
    const int treeWidth = (width - 2 * m - gap) * 9 / 20;
    const int searchTop = m + icon + gap, searchHeight = dpi::scale(kSearchHeight, m_dpi);
    const int labelWidth = textWidth(windowText(m_searchLabel)) + dpi::scale(4, m_dpi);
    MoveWindow(m_searchLabel, m, searchTop, labelWidth, searchHeight, TRUE);
    MoveWindow(m_search, m + labelWidth + gap, searchTop, std::max(0, treeWidth - labelWidth - gap), searchHeight, TRUE);
    const int top = searchTop + searchHeight + gap;
    MoveWindow(m_tree, m, top, treeWidth, std::max(0, bottom - top), TRUE);
    MoveWindow(m_details, m + treeWidth + gap, searchTop, std::max(0, width - 2 * m - gap - treeWidth),
               std::max(0, bottom - searchTop), TRUE);
    // A control moved into the part a resize uncovers may not be told to paint again.
    for (HWND b : {m_start, m_folder, m_serial, m_readme, m_exit})
        InvalidateRect(b, nullptr, TRUE);
}

} // namespace quenlo::launcher
