/*
 * Turns catalogue bytes into entries in pre-order and back: the splitter cuts lines, the leading
 * blanks give each a level, and the placement turns that into a depth or stops the reading.
 */
#include "filestxtcore.h"

namespace quenlo::filestxt::core {

std::string_view beforeNul(std::string_view bytes)
{
    const std::size_t nul = bytes.find('\0');
    return nul == std::string_view::npos ? bytes : bytes.substr(0, nul);
}

std::optional<std::string_view> LineSplitter::next()
{
    const std::size_t n = m_text.size();
    if (m_pos >= n)
        return std::nullopt;
    const std::size_t start = m_pos;
    std::size_t end = start;
    while (end < n && m_text[end] != '\r' && m_text[end] != '\n')
        ++end;
    // CR LF is one break but LF CR is two: "a\r\n\nb" gives "a", an empty line and "b".
    m_pos = end;
    if (m_pos < n && m_text[m_pos] == '\r')
        ++m_pos;
    if (m_pos < n && m_text[m_pos] == '\n')
        ++m_pos;
    return m_text.substr(start, end - start);
}

Indented splitIndent(std::string_view line)
{
    std::size_t level = 0;
    while (level < line.size() && (line[level] == '\t' || line[level] == ' '))
        ++level;
    return {level, line.substr(level)};
}

std::optional<int> Placement::place(std::size_t level)
{
    int depth;
    // A first line at level 5 still gets depth 0, so the next may reach only level 1.
    if (m_previousDepth < 0)
        depth = 0;
    else if (level <= std::size_t(m_previousDepth) + 1)
        depth = int(level);
    else
        return std::nullopt;
    m_previousDepth = depth;
    return depth;
}

std::string LevelError::message() const
{
    return "Invalid level (" + std::to_string(level) + ") for item \"" + text + "\"";
}

Parsed parse(std::string_view bytes)
{
    Parsed result;
    // The text is a view into `bytes`, so the entry takes its own copy.
    result.levelError = parse(bytes, [&](int depth, std::string_view text) {
        result.entries.push_back(Entry{depth, std::string(text)});
    });
    return result;
}

std::string format(const std::vector<Entry> &entries)
{
    std::size_t size = 0;
    for (const Entry &entry : entries)
        size += lineSize(entry.depth, entry.text.size());
    // The writers below check no bounds and rely on this exact size: depth 2 with "abc" takes 2 +
    // 3 + 2 = 7 bytes.
    std::string bytes(size, '\0');
    char *out = bytes.data();
    for (const Entry &entry : entries) {
        out = writeIndent(out, entry.depth);
        out += entry.text.copy(out, entry.text.size());
        out = writeLineEnd(out);
    }
    return bytes;
}

} // namespace quenlo::filestxt::core
