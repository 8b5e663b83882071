#pragma once

// The launcher's window as a class, shared by the files that implement it.

#include "disccatalogue.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quenlo::launcher {

// Control ids; Start and Exit are IDOK and IDCANCEL, so Enter and Escape reach them.
enum : int { IdTree = 100, IdDetails, IdPrompt, IdNote, IdIcon, IdFolder, IdSerial };
// Sizes in pixels at 96 DPI, scaled to the monitor the window is on.
constexpr int kMargin = 10, kGap = 6, kButtonHeight = 26, kIconSize = 32;

class Window {
public:
    explicit Window(const DiscCatalogue &catalogue)
        : m_catalogue(catalogue)
        , m_programs(programsOf(catalogue.entries))
        , m_groups(groupsOf(m_programs))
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

std::wstring windowText(HWND w);

} // namespace quenlo::launcher
