#pragma once

// The launcher's window as a class, shared by the files that implement it.

#include "details.h"
#include "disccatalogue.h"

#include <commctrl.h>

#include <windows.h>

#include <string>
#include <vector>

namespace quenlo::launcher {

// Control ids; Start and Exit are IDOK and IDCANCEL, so Enter and Escape reach them.
enum : int { IdTree = 100, IdDetails, IdPrompt, IdNote, IdIcon, IdFolder, IdSerial, IdSearch, IdSearchLabel, IdReadme };
// Posted to load the icons the tree asked for, after it has painted.
constexpr UINT kLoadIcons = WM_APP + 1;
// Posted to insert the programs that the first fill left for after the window is shown.
constexpr UINT kFillMore = WM_APP + 2;
constexpr UINT_PTR kSearchTimer = 1;
// Sizes in pixels at 96 DPI, scaled to the monitor the window is on.
constexpr int kMargin = 10, kGap = 6, kButtonHeight = 26, kIconSize = 32, kSearchHeight = 23;
constexpr int kWidth = 720, kHeight = 500, kMinWidth = 640, kMinHeight = 440;

class Window {
public:
    Window(CatalogueReading &reading, bool closeWhenFilled)
        : m_reading(reading)
        , m_closeWhenFilled(closeWhenFilled)
    {}

    int run(int show);

private:
    static LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

    void create();
    HWND child(const wchar_t *cls, const wchar_t *text, DWORD style, int id, DWORD exStyle = 0);
    void applyDpi(UINT dpi);
    void layout();
    int textWidth(const std::wstring &text) const;
    void place();
    void fillTree();
    void insertPrograms(HTREEITEM parent, size_t group);
    void fillMore(size_t count);
    void fillLater();
    void expanding(const NMTREEVIEWW &change);
    void itemInfo(NMTVDISPINFOW &info);
    void loadIcons();
    void closeIfFilled();
    void resetIcons();
    void searchChanged();
    void applySearch();
    bool filterKey(MSG &msg);
    void showSelection();
    const Program *selectedProgram() const;
    std::wstring selectedCategory() const;
    void start();
    void openFolder();
    void copySerial();
    void openReadme();
    void message(const std::wstring &text, UINT icon) const;

    CatalogueReading &m_reading;
    bool m_closeWhenFilled = false;
    DiscCatalogue m_catalogue; // once the window's controls are made
    std::vector<Program> m_programs;
    std::vector<Group> m_groups;
    std::vector<Group> m_found;                    // the groups that match the search
    const std::vector<Group> *m_shown = &m_groups; // the groups the tree holds: all, or those found
    std::vector<std::wstring> m_lowered;           // the names in lower case, made at the first search
    // Where filling the tree goes on: the group, its category's item and the next program.
    bool m_fillOpen = false; // the categories are open, with their programs inserted by the fill
    size_t m_fillGroup = 0, m_fillNext = 0;
    size_t m_filled = 0; // items inserted since the tree was emptied
    HTREEITEM m_fillParent = nullptr;
    std::wstring m_query; // the search text in lower case
    bool m_searchPending = false;
    HIMAGELIST m_images = nullptr; // 0: folder, 1: a program without an icon, then the programs'
    std::vector<int> m_iconIndex;  // per program: its image, kIconUnknown or kIconQueued
    std::vector<size_t> m_iconQueue;
    bool m_iconsPosted = false;
    std::wstring m_readmePath; // of the selected program, empty when it has none
    HWND m_window = nullptr, m_tree = nullptr, m_details = nullptr, m_prompt = nullptr, m_note = nullptr,
         m_icon = nullptr, m_start = nullptr, m_folder = nullptr, m_serial = nullptr, m_exit = nullptr,
         m_search = nullptr, m_searchLabel = nullptr, m_readme = nullptr;
    HWND m_lastFocus = nullptr;
    HFONT m_font = nullptr;
    HICON m_bigIcon = nullptr, m_smallIcon = nullptr;
    UINT m_dpi = 96;
    std::wstring m_caption;
};

std::wstring windowText(HWND w);

} // namespace quenlo::launcher
