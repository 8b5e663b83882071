/*
 * Applies the text rules for path entries: discComponents leaves the verdict to discnames and
 * converts to and from UTF-16 around it, while categoryOf looks at the raw text and validates
 * nothing.
 */
#include "discpath.h"

#include "discnames/discnames.h"

namespace quenlo::launcher {

std::u16string toU16(std::wstring_view text)
{
    // Copies unit by unit, so a surrogate pair stays two units.
    return std::u16string(text.begin(), text.end());
}

std::wstring fromU16(std::u16string_view text)
{
    return std::wstring(text.begin(), text.end());
}

std::optional<std::vector<std::wstring>> discComponents(const std::wstring &entry)
{
    const discnames::EntryCheck check = discnames::checkEntry(toU16(entry));
    if (check.fault != discnames::EntryFault::None)
        return std::nullopt;
    std::vector<std::wstring> components;
    for (const std::u16string &name : check.components)
        components.push_back(fromU16(name));
    return components;
}

std::wstring categoryOf(const std::wstring &entry)
{
    if (entry.empty() || entry[0] == L'\\' || entry[0] == L'/')
        return {};
    const size_t end = entry.find_first_of(L"\\/");
    // "Games\Chess\chess.exe" gives "Games"; "chess.exe" gives nothing.
    return end == std::wstring::npos ? std::wstring() : entry.substr(0, end);
}

} // namespace quenlo::launcher
