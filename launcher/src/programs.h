#pragma once

// The catalogue as the launcher shows it: program records grouped by category. Plain C++.

#include <functional>
#include <string>
#include <vector>

namespace quenlo::launcher {

struct Entry {
    int depth = 0;
    std::wstring text;
};

// A program record (catalogue/core/programrecord.h).
struct Program {
    std::wstring name;
    std::wstring path;
    std::wstring serial;
    bool hasSerial() const;
};

struct Group {
    std::wstring category;        // empty: programs without a category
    std::vector<size_t> programs; // indexes into the program list, in catalogue order
};

std::vector<Program> programsOf(const std::vector<Entry> &entries);
// Groups in the order their first program appears in the catalogue.
std::vector<Group> groupsOf(const std::vector<Program> &programs);
// The groups with only the programs that match; groups left empty are dropped.
std::vector<Group> matching(const std::vector<Group> &groups, const std::function<bool(size_t)> &matches);

} // namespace quenlo::launcher
