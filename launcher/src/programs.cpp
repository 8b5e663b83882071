#include "programs.h"

#include "catalogue/core/programrecord.h"
#include "discpath.h"

namespace quenlo::launcher {

bool Program::hasSerial() const
{
    return record::hasSerial(serial);
}

std::vector<Program> programsOf(const std::vector<Entry> &entries)
{
    record::RecordReader<Program> reader;
    for (const Entry &entry : entries)
        reader.add(entry.depth, entry.text);
    return reader.take();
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
