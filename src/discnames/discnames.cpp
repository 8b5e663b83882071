/*
 * Decides whether a name or a whole path entry can stand on the disc. checkEntry() splits an entry
 * at its separators and passes each component to nameFault(), which runs its tests in a fixed
 * order and returns the first fault found. Nothing is kept between calls; the results carry copies
 * of the names, not views of the caller's text.
 */
#include "discnames.h"

namespace quenlo::discnames {
namespace {

bool isSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

char16_t asciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// `upper` must already be upper-case, since only `text` is converted.
bool equalsAscii(std::u16string_view text, std::u16string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (asciiUpper(text[i]) != upper[i])
            return false;
    return true;
}

// Windows reserves a device name before the first dot, blanks before the dot ignored ("NUL .txt").
bool reservedName(std::u16string_view name)
{
    // "nul .tar.gz" is cut at its first dot to "nul ", then trimmed to "nul", which matches.
    // Without a dot, find() gives npos and the whole name is the base.
    std::u16string_view base = name.substr(0, name.find(u'.'));
    while (!base.empty() && base.back() == u' ')
        base.remove_suffix(1);
    for (const std::u16string_view device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"})
        if (equalsAscii(base, device))
            return true;
    if (base.size() != 4 || !(equalsAscii(base.substr(0, 3), u"COM") || equalsAscii(base.substr(0, 3), u"LPT")))
        return false;
    const char16_t digit = base[3];
    // Windows counts the superscript digits as well.
    return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}

} // namespace

bool forbiddenCharacter(char16_t c)
{
    return c < 0x20 || std::u16string_view(u"<>:\"/\\|?*;").find(c) != std::u16string_view::npos;
}

NameFault nameFault(std::u16string_view name)
{
    if (name.empty())
        return NameFault::Empty;
    if (name == u"." || name == u"..")
        return NameFault::DotName;
    for (const char16_t c : name)
        if (forbiddenCharacter(c))
            return NameFault::ForbiddenCharacter;
    // A character beyond the Basic Multilingual Plane takes two surrogate units in UTF-16, so
    // meeting either half is enough to refuse it.
    for (const char16_t c : name)
        if (c >= 0xD800 && c <= 0xDFFF)
            return NameFault::OutsideUcs2;
    if (name.back() == u'.' || name.back() == u' ')
        return NameFault::TrailingDotOrSpace;
    if (reservedName(name))
        return NameFault::ReservedName;
    if (name.size() > MaxNameLength)
        return NameFault::TooLong;
    return NameFault::None;
}

bool pathTooLong(std::size_t parentLength, std::size_t nameLength)
{
    // The extra 1 is the separator, which a name in the root does not need: a parent of 100 and a
    // name of 19 make 120 and fit, a name of 20 does not.
    return (parentLength == 0 ? nameLength : parentLength + 1 + nameLength) > MaxPathLength;
}

EntryCheck checkEntry(std::u16string_view entry)
{
    EntryCheck check;
    if (entry.size() >= 2 && isSeparator(entry[0]) && isSeparator(entry[1])) {
        check.fault = EntryFault::Absolute;
        return check;
    }
    std::size_t length = 0;
    // `<=` lets an entry ending in a separator yield one last empty name, which is skipped; an
    // empty entry likewise leaves no components and ends as Empty.
    for (std::size_t start = 0; start <= entry.size();) {
        std::size_t end = start;
        while (end < entry.size() && !isSeparator(entry[end]))
            ++end;
        const std::u16string_view name = entry.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        if (const NameFault fault = nameFault(name); fault != NameFault::None) {
            check.fault = EntryFault::BadName;
            check.badName = std::u16string(name);
            check.nameFault = fault;
            check.components.clear();
            return check;
        }
        // Counts the path as it will be joined, with one separator between names however many the
        // entry had: "\A\\BC" adds 1, then 1 + 2, giving 4.
        length += (check.components.empty() ? 0 : 1) + name.size();
        check.components.emplace_back(name);
    }
    if (check.components.empty())
        check.fault = EntryFault::Empty;
    else if (length > MaxPathLength)
        check.fault = EntryFault::TooLong;
    if (check.fault != EntryFault::None)
        check.components.clear();
    return check;
}

} // namespace quenlo::discnames
