#pragma once

// The catalogue as the launcher shows it: program records grouped by category. Plain C++.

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

} // namespace quenlo::launcher
