/*
 * Makes program records from catalogue entries and arranges them in groups for display.
 * programsOf() feeds the entries to the record reader in catalogue order, groupsOf() files each
 * program under its category, and matching() narrows such groups with a test. Groups hold
 * positions, not programs, so they are valid only with the program list they were made from, in
 * the same order.
 */
#include "programs.h"

#include "catalogue/core/programrecord.h"
#include "discpath.h"

#include <unordered_map>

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
    // Case as the wizard wrote it: it keeps "Games" and "games" apart.
    std::unordered_map<std::wstring, size_t> index;
    for (size_t i = 0; i < programs.size(); ++i) {
        // groups.size() is the position a new group is about to get; for a known category the
        // stored one stays. Categories A, B, A give A with programs 0 and 2, and B with 1.
        auto [at, added] = index.try_emplace(categoryOf(programs[i].path), groups.size());
        if (added)
            groups.push_back({at->first, {}});
        groups[at->second].programs.push_back(i);
    }
    return groups;
}

std::vector<Group> matching(const std::vector<Group> &groups, const std::function<bool(size_t)> &matches)
{
    std::vector<Group> shown;
    for (const Group &group : groups) {
        Group kept{group.category, {}};
        for (const size_t i : group.programs)
            if (matches(i))
                kept.programs.push_back(i);
        if (!kept.programs.empty())
            shown.push_back(std::move(kept));
    }
    return shown;
}

} // namespace quenlo::launcher
