/*
 * Turns file system names into the primary tree's upper-case identifiers, tells equal ones apart
 * and compares identifiers for record order. primaryName replaces characters by underscores and
 * cuts long names, so different names can come out the same; makeUnique then goes over the whole
 * list and numbers the repeats. Both compareIdentifiers overloads run the same templates, one on
 * bytes and one on UTF-16 units.
 */
#include "isonames.h"

#include <algorithm>
#include <set>

namespace quenlo::iso {
namespace {

// Works on single UTF-16 units, so a surrogate pair gives two underscores.
char dCharacter(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')
        return char(c);
    if (c >= u'a' && c <= u'z')
        return char(c - u'a' + u'A');
    return '_';
}

template <typename Text>
int compareWithin(Text a, Text b)
{
    const std::size_t length = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned x = i < a.size() ? unsigned(a[i]) : 0x20U;
        const unsigned y = i < b.size() ? unsigned(b[i]) : 0x20U;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// Splitting first matters for characters that sort below the dot: compared whole, "A-B.TXT" would
// come before "A.TXT", but here "A" is padded with a space and goes first.
template <typename Text>
int compareSplit(Text a, Text b, bool aFolder, bool bFolder)
{
    const auto split = [](Text text, bool folder) {
        const std::size_t dot = folder ? Text::npos : text.rfind(typename Text::value_type('.'));
        if (dot == Text::npos)
            return std::pair{text, Text()};
        return std::pair{text.substr(0, dot), text.substr(dot + 1)};
    };
    const auto [aName, aExtension] = split(a, aFolder);
    const auto [bName, bExtension] = split(b, bFolder);
    if (const int byName = compareWithin(aName, bName))
        return byName;
    return compareWithin(aExtension, bExtension);
}

} // namespace

std::string primaryName(std::u16string_view name, bool folder)
{
    std::string mapped;
    mapped.reserve(name.size());
    if (folder) {
        for (const char16_t c : name.substr(0, kMaxFolderIdentifier))
            mapped += dCharacter(c);
        return mapped;
    }
    const std::size_t dot = name.rfind(u'.');
    const std::u16string_view stem = dot == std::u16string_view::npos ? name : name.substr(0, dot);
    std::u16string_view extension = dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot + 1);
    // A long extension is no extension a reader of this tree knows: it gives way to the name.
    if (stem.size() + extension.size() > kMaxFileIdentifier)
        extension = extension.substr(0, std::min<std::size_t>(extension.size(), 10));
    // The extension keeps its share and the stem is cut to the rest: 25 and 12 characters become
    // 20 and 10.
    for (const char16_t c : stem.substr(0, kMaxFileIdentifier - extension.size()))
        mapped += dCharacter(c);
    // The only dot in the result, as dCharacter turns those of the stem into underscores:
    // "archive.tar.gz" gives "ARCHIVE_TAR.GZ". A later search for the last dot therefore finds
    // this one.
    mapped += '.';
    for (const char16_t c : extension)
        mapped += dCharacter(c);
    return mapped;
}

void makeUnique(std::vector<std::string> &names, const std::vector<bool> &folders)
{
    // The original names go in before a number is tried, so a made-up name cannot take one from
    // further down: with SETUP.EXE twice and then SETUP1.EXE, the second becomes SETUP2.EXE.
    std::set<std::string> taken;
    std::vector<std::size_t> clashing;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!taken.insert(names[i]).second)
            clashing.push_back(i);
    for (const std::size_t i : clashing) {
        const bool folder = folders[i];
        const std::size_t dot = folder ? std::string::npos : names[i].rfind('.');
        const std::string stem = dot == std::string::npos ? names[i] : names[i].substr(0, dot);
        const std::string extension = dot == std::string::npos ? std::string() : names[i].substr(dot);
        // The extension still has its dot here, hence the + 1: ".EXE" leaves 27 characters for
        // stem and number together.
        const std::size_t room = folder ? kMaxFolderIdentifier : kMaxFileIdentifier + 1 - extension.size();
        for (unsigned number = 1;; ++number) {
            const std::string digits = std::to_string(number);
            std::string candidate = stem.substr(0, std::min(stem.size(), room - digits.size()));
            candidate.append(digits).append(extension);
            if (taken.insert(candidate).second) {
                names[i] = candidate;
                break;
            }
        }
    }
}

int compareIdentifiers(std::string_view a, std::string_view b, bool aFolder, bool bFolder)
{
    return compareSplit(a, b, aFolder, bFolder);
}

int compareIdentifiers(std::u16string_view a, std::u16string_view b, bool aFolder, bool bFolder)
{
    return compareSplit(a, b, aFolder, bFolder);
}

} // namespace quenlo::iso
