#include "wording.h"

namespace quenlo::launcher {

std::wstring searchForm(std::wstring lowered)
{
    for (wchar_t &c : lowered)
        if (c == L'ё' || c == L'Ё')
            c = L'е';
    return lowered;
}

std::wstring withInserts(std::wstring_view text, std::wstring_view insert)
{
    std::wstring out;
    out.reserve(text.size() + insert.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const wchar_t next = text[i + 1];
        if (next >= L'1' && next <= L'9') {
            size_t end = i + 2;
            if (end < text.size() && text[end] >= L'0' && text[end] <= L'9')
                ++end;
            if (end < text.size() && text[end] == L'!') {
                const size_t close = text.find(L'!', end + 1);
                if (close != std::wstring_view::npos)
                    end = close + 1;
            }
            out += insert;
            i = end - 1;
        } else if (next == L'%') {
            out += L'%';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace quenlo::launcher
