/*
 * Composes the text of the details box from a catalogue record and from what was gathered about
 * the program's files, and holds the rules for choosing and excerpting a readme. detailsText
 * always writes name, path and serial, then leaves the optional lines to addLine, which drops
 * those without a value. Long texts are cut by clipped on the way in; readme lines were already
 * cut by firstLines, so detailsText appends them as they are. No function here keeps state.
 */
#include "details.h"

#include "texts.h"

namespace quenlo::launcher {
namespace {

constexpr const wchar_t *kReadmeNames[] = {L"readme.txt", L"readme.htm",   L"readme.html",
                                           L"readme.rtf", L"описание.txt", L"read me.txt"};

void addLine(std::wstring &text, const wchar_t *label, const std::wstring &value)
{
    if (value.empty())
        return;
    // The break goes before the label, so the text so far must not end with one.
    text += L"\r\n";
    text += label;
    text += clipped(value);
}

} // namespace

std::wstring clipped(std::wstring_view text, size_t limit)
{
    if (text.size() <= limit)
        return std::wstring(text);
    size_t cut = limit;
    // With limit 5 and a high surrogate at index 4, cut becomes 4 and the pair goes as a whole.
    // The ellipsis is added on top of limit.
    if (cut > 0 && text[cut - 1] >= 0xd800 && text[cut - 1] < 0xdc00)
        --cut; // never half a surrogate pair
    return std::wstring(text.substr(0, cut)) + L'…';
}

std::wstring sizeText(uint64_t bytes)
{
    std::wstring digits = std::to_wstring(bytes);
    // Works from the right, so an insertion never shifts the places still to come: 1234567 gets a
    // space at 4, then at 1.
    for (size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, 1, L' ');
    return digits + texts::kBytes;
}

std::wstring detailsText(const Program &program, const ProgramFiles &files)
{
    std::wstring text = std::wstring(texts::kName) + clipped(program.name) + L"\r\n" + texts::kPath
                        + (program.path.empty() ? texts::kNoPath : clipped(program.path)) + L"\r\n" + texts::kSerial
                        + (program.hasSerial() ? clipped(program.serial) : texts::kNoSerial);
    addLine(text, texts::kDescription, files.version.description);
    addLine(text, texts::kCompany, files.version.company);
    addLine(text, texts::kVersion, files.version.version);
    addLine(text, texts::kCopyright, files.version.copyright);
    // Tests for presence, not for zero: an empty file still gets its size line.
    if (files.size)
        addLine(text, texts::kFileSize, sizeText(*files.size));
    addLine(text, texts::kReadme, files.readme);
    if (!files.readmeLines.empty()) {
        text += L"\r\n";
        for (const std::wstring &line : files.readmeLines)
            text += L"\r\n" + line;
    }
    return text;
}

std::optional<size_t> readmeRank(const std::wstring &lowerName)
{
    for (size_t i = 0; i < std::size(kReadmeNames); ++i)
        if (lowerName == kReadmeNames[i])
            return i;
    return std::nullopt;
}

bool isTextReadme(const std::wstring &lowerName)
{
    // The name ".txt" alone has no stem and does not count.
    return lowerName.size() > 4 && lowerName.compare(lowerName.size() - 4, 4, L".txt") == 0;
}

std::vector<std::wstring> firstLines(std::wstring_view text, size_t count)
{
    std::vector<std::wstring> lines;
    size_t at = 0;
    while (lines.size() < count && at < text.size()) {
        size_t end = text.find_first_of(L"\r\n", at);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring_view line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == L' ' || line.back() == L'\t'))
            line.remove_suffix(1);
        // Blank lines after the first text line are kept and count towards `count`.
        if (!line.empty() || !lines.empty())
            lines.push_back(clipped(line));
        // Takes "\r\n" as one break, so it yields no blank line in between; a lone "\r" or "\n" is
        // a break too.
        at = end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? end + 2
                                                                                                        : end + 1;
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace quenlo::launcher
