#pragma once

// The folder as the image holds it: one flat array of entries, the children of a folder side by
// side, so that 100,000 files cost one allocation each for their names and nothing else.

#include <cstdint>
#include <string>
#include <vector>

namespace quenlo::iso {

inline constexpr uint32_t kSectorBytes = 2048;

struct Entry {
    std::string native;  // the name as the file system holds it (UTF-8 on Linux): Rock Ridge's
    std::u16string name; // the same in UTF-16: Joliet's
    uint64_t size = 0;
    int64_t modified = 0; // seconds since 1970, UTC
    uint32_t modifiedNs = 0;
    uint64_t identity = 0; // inode or file index: a file replaced since the walk is another one
    uint32_t mode = 0;     // permission bits of the source
    uint32_t parent = 0;
    uint32_t firstChild = 0;
    uint32_t childCount = 0;
    bool folder = false;
    bool sparse = false; // fewer blocks than bytes: holes worth skipping
};

struct Tree {
    std::vector<Entry> entries; // [0] is the root
    std::string root;           // the folder's native path
    uint64_t fileCount = 0;
};

} // namespace quenlo::iso
