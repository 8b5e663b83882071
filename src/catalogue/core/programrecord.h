#pragma once

// A program's record in the catalogue, as Add writes it and the launcher reads it: a top-level
// entry holding the program's name, whose first child is the disc path of its executable and
// whose second is its serial number, or "No Serial" when it has none. Plain C++, so that the
// wizard and the launcher agree on it whatever their text type.

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace quenlo::record {

inline constexpr int kPathRow = 0;
inline constexpr int kSerialRow = 1;
inline constexpr std::string_view kNoSerial = "No Serial";

// Whether a serial entry holds a number: neither empty nor the mark of none.
template <class Text>
bool hasSerial(const Text &serial)
{
    using Char = std::decay_t<decltype(*std::begin(serial))>;
    const auto same = [](const Char &ours, char mark) { return ours == Char(char16_t(mark)); };
    return std::begin(serial) != std::end(serial)
           && !std::equal(std::begin(serial), std::end(serial), kNoSerial.begin(), kNoSerial.end(), same);
}

// Gathers the records from entries read in file order. Record has `name`, `path` and `serial`;
// a record with fewer children lacks those parts, and deeper entries belong to none of them.
template <class Record>
class RecordReader {
public:
    template <class Text>
    void add(int depth, Text &&text)
    {
        if (depth == 0) {
            m_records.emplace_back();
            m_records.back().name = std::forward<Text>(text);
            m_child = 0;
        } else if (depth == 1 && !m_records.empty()) {
            if (m_child == kPathRow)
                m_records.back().path = std::forward<Text>(text);
            else if (m_child == kSerialRow)
                m_records.back().serial = std::forward<Text>(text);
            ++m_child;
        }
    }
    std::vector<Record> take() { return std::move(m_records); }

private:
    std::vector<Record> m_records;
    int m_child = 0;
};

} // namespace quenlo::record
