#pragma once

// The files of a tree, opened one after the other in the image's order; a folder is opened
// once for all of its files, so no file costs a walk of its whole path.

#include "isotree.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quenlo::iso {

class SourceFiles {
public:
    explicit SourceFiles(const Tree &tree);
    ~SourceFiles();
    SourceFiles(const SourceFiles &) = delete;
    SourceFiles &operator=(const SourceFiles &) = delete;

    // Opens an entry's file for reading from its start (the one before is closed). 0 or errno.
    int open(uint32_t entry);
    // Up to `size` bytes from where the last read or copy ended: how many, 0 at the end, -1 with
    // errno set.
    int64_t read(unsigned char *buffer, uint64_t size);
    // Up to `length` bytes from the same place into `out` (a descriptor or handle) at
    // `outOffset`, in the kernel, holes left unwritten: how many, 0 at the end, -1 with errno
    // set. ENOTSUP: this output cannot take kernel copies, read instead.
    int64_t copyTo(intptr_t out, uint64_t outOffset, uint64_t length);
    // Whether the open file is still the one the walk saw: the same file, size and time.
    bool unchanged() const;
    void close();

    // The native path of an entry, for messages.
    std::string path(uint32_t entry) const;

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace quenlo::iso
