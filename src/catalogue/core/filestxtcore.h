#pragma once

// The byte-level rules of the catalogue file Files.txt, in plain C++ so that the launcher on the
// disc reads a catalogue exactly as the wizard does. Texts stay bytes of the code page here;
// each side decodes them with its own platform's codec.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo::filestxt::core {

// Everything from the first NUL byte on is ignored.
std::string_view beforeNul(std::string_view bytes);

// Splits text into lines: a line ends at CR, at LF or at the end; after it one CR and then one LF
// are skipped. A break at the very end starts no further line; an empty text has no lines.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text)
        : m_text(text)
    {}
    // The next line without its break, or nullopt after the last one.
    std::optional<std::string_view> next();

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// A line's level is the number of TABs and SPACEs at its start, in any mix.
struct Indented {
    std::size_t level = 0;
    std::string_view text; // the rest of the line, unchanged
};
Indented splitIndent(std::string_view line);

// Where each line goes, given the entry placed before it: the first line is top-level whatever
// its level; later lines may go at most one level deeper than the line before.
class Placement {
public:
    // The new entry's depth, or nullopt for a level error.
    std::optional<int> place(std::size_t level);

private:
    int m_previousDepth = -1; // no line yet
};

struct LevelError {
    std::size_t level = 0;
    std::string text;            // the line without its leading blanks
    std::string message() const; // Invalid level (%d) for item "%s"
};

// Reads a file's bytes, calling add(depth, text) for each entry in pre-order. Stops at a level
// error, which it returns; the entries before it have been handed over.
template <class Add>
std::optional<LevelError> parse(std::string_view bytes, Add &&add)
{
    LineSplitter lines(beforeNul(bytes));
    Placement placement;
    while (const std::optional<std::string_view> line = lines.next()) {
        const Indented indented = splitIndent(*line);
        const std::optional<int> depth = placement.place(indented.level);
        if (!depth)
            return LevelError{indented.level, std::string(indented.text)};
        add(*depth, indented.text);
    }
    return std::nullopt;
}

struct Entry {
    int depth = 0;
    std::string text; // bytes of the code page
    friend bool operator==(const Entry &, const Entry &) = default;
};

struct Parsed {
    std::vector<Entry> entries;           // what was read before any level error
    std::optional<LevelError> levelError; // the line at which reading stopped
};
Parsed parse(std::string_view bytes);

// One TAB per level of depth, the text's bytes as they are, CR LF: the size of a written line.
constexpr std::size_t lineSize(int depth, std::size_t textSize)
{
    return std::size_t(depth) + textSize + 2;
}
// A line is written as its indent, its text, its end; each returns the end of what it wrote.
inline char *writeIndent(char *out, int depth)
{
    for (int i = 0; i < depth; ++i)
        *out++ = '\t';
    return out;
}
inline char *writeLineEnd(char *out)
{
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// The whole file's bytes for a catalogue of entries.
std::string format(const std::vector<Entry> &entries);

} // namespace quenlo::filestxt::core
