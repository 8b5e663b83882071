#include "discpath.h"

namespace quenlo::launcher {
namespace {

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Windows drops trailing dots and spaces from a name, so "..." or ". ." would mean "..".
bool onlyDotsAndSpaces(const std::wstring &name)
{
    return name.find_first_not_of(L". ") == std::wstring::npos;
}

bool allowedInName(wchar_t c)
{
    return c >= 0x20 && std::wstring_view(L"<>:\"|?*").find(c) == std::wstring_view::npos;
}

} // namespace

std::optional<std::vector<std::wstring>> discComponents(const std::wstring &entry)
{
    if (entry.size() >= 2 && isSeparator(entry[0]) && isSeparator(entry[1]))
        return std::nullopt; // \\server\share, \\?\C:\, \\.\device
    std::vector<std::wstring> components;
    std::wstring name;
    auto finish = [&]() -> bool {
        if (name.empty())
            return true;
        if (onlyDotsAndSpaces(name))
            return false;
        components.push_back(std::move(name));
        name.clear();
        return true;
    };
    for (const wchar_t c : entry) {
        if (isSeparator(c)) {
            if (!finish())
                return std::nullopt;
        } else if (!allowedInName(c)) {
            return std::nullopt;
        } else {
            name += c;
        }
    }
    if (!finish() || components.empty())
        return std::nullopt;
    return components;
}

std::wstring categoryOf(const std::wstring &entry)
{
    if (entry.empty() || isSeparator(entry[0]))
        return {};
    const size_t end = entry.find_first_of(L"\\/");
    return end == std::wstring::npos ? std::wstring() : entry.substr(0, end);
}

} // namespace quenlo::launcher
