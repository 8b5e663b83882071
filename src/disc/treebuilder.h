#pragma once

// The image's tree as the walk finds it: each folder's entries checked against what a Windows
// disc can hold, the ones that pass added, everything else collected for one refusal.

#include "iso/isotree.h"
#include "progress/progress.h"

#include <QStringList>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quenlo::disc {

// One entry as the platform's walk saw it (links followed).
struct FoundEntry {
    std::string native;
    bool folder = false;
    bool other = false;   // a socket, pipe or device: nothing a disc can hold
    bool missing = false; // a dangling link, or gone meanwhile
    bool readable = true; // by this user, files read and folders listed
    uint64_t device = 0;
    iso::Entry entry; // size, times, identity and mode
};

class TreeBuilder {
public:
    explicit TreeBuilder(Progress *progress);

    // The root: its times, and its identity for the loop check.
    void startRoot(const std::string &native, const FoundEntry &root);
    // A folder is about to be listed: the user's cancel is honoured here (DiscCancelled).
    void enterFolder(uint32_t folder, const std::string &native);
    // The folder's entries, in any order; `complete` false when the listing broke off. Returns
    // the children to walk into: the folders that passed, not already on the path.
    std::vector<uint32_t> addChildren(uint32_t folder, std::vector<FoundEntry> found, bool complete);
    // A folder that passed but could not be opened.
    void unreadable(uint32_t entry);
    // Done with a folder entered through addChildren.
    void leaveFolder(uint32_t folder);

    // Refuses (DiscError) with everything that would not reach the disc as it is.
    void refuseFaults() const;
    const iso::Tree &tree() const { return m_tree; }
    iso::Tree takeTree() { return std::move(m_tree); }
    QString discPath(uint32_t entry) const;

private:
    QStringList *listFor(int fault);

    Progress *m_progress;
    iso::Tree m_tree;
    std::vector<uint64_t> m_device; // per folder entry, for the loop check
    std::set<std::pair<uint64_t, uint64_t>> m_onPath;
    QStringList m_longNames, m_longPaths, m_badNames, m_trailingNames, m_deviceNames, m_sameNames, m_unreadable;
};

// The walk itself, one per platform: fills `builder` from the folder at `native`. False when
// that is no folder.
bool walkFolder(const std::string &native, TreeBuilder &builder);

} // namespace quenlo::disc
