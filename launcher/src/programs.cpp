#include "programs.h"

#include "discpath.h"

namespace quenlo::launcher {

bool Program::hasSerial() const
{
    return !serial.empty() && serial != L"No Serial";
}

std::vector<Program> programsOf(const std::vector<Entry> &entries)
{
    std::vector<Program> programs;
    int child = 0; // children of the current program seen so far
    for (const Entry &entry : entries) {
        if (entry.depth == 0) {
            programs.push_back({entry.text, {}, {}});
            child = 0;
        } else if (entry.depth == 1 && !programs.empty()) {
            if (child == 0)
                programs.back().path = entry.text;
            else if (child == 1)
                programs.back().serial = entry.text;
            ++child;
        }
    }
    return programs;
}

std::vector<Group> groupsOf(const std::vector<Program> &programs)
{
    std::vector<Group> groups;
    for (size_t i = 0; i < programs.size(); ++i) {
        const std::wstring category = categoryOf(programs[i].path);
        Group *group = nullptr;
        for (Group &g : groups)
            if (g.category == category) // case as the wizard wrote it: it keeps "Games" and "games" apart
                group = &g;
        if (!group) {
            groups.push_back({category, {}});
            group = &groups.back();
        }
        group->programs.push_back(i);
    }
    return groups;
}

} // namespace quenlo::launcher
