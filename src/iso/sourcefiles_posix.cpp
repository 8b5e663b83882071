/*
 * Hands out the bytes of one source file at a time, either into a buffer or straight to another
 * descriptor inside the kernel. State keeps the open folder and file, and one position that read
 * and copyTo share, so a caller can change from one to the other in the middle of a file. copyTo
 * tries a clone first, then skips holes, then uses copy_file_range; a method found not to work
 * stays off for the files that follow. open must have succeeded before bytes are read, copied or
 * checked.
 */
#include "sourcefiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::iso {
namespace {

constexpr uint32_t kNoFolder = UINT32_MAX;
// Below this a clone saves nothing over copy_file_range, and a refused one costs a call.
constexpr uint64_t kCloneFrom = 1 << 20;
constexpr uint64_t kCloneAlign = 4096;

// Errors taken to mean that this pair of files cannot be copied this way; others, such as ENOSPC
// or EIO, reach the caller as they are. EBADF is here because copy_file_range also gives it for an
// output opened with O_APPEND.
bool refusedByKernel(int err)
{
    return err == EXDEV || err == ENOSYS || err == EINVAL || err == EOPNOTSUPP || err == ENOTTY || err == EBADF;
}

} // namespace

struct SourceFiles::State {
    // A reference, not a copy: the tree has to outlive this object.
    const Tree &tree;
    int folder = -1;
    uint32_t folderEntry = kNoFolder;
    int file = -1;
    uint32_t entry = 0;
    uint64_t position = 0;
    bool cloneWorks = true;
    bool kernelCopyWorks = true;

    explicit State(const Tree &t)
        : tree(t)
    {}

    // Climbs from the entry to the root, putting each name in front: "/b.txt", then "/a/b.txt".
    // The root itself gives an empty string.
    std::string relative(uint32_t e) const
    {
        std::string path;
        while (e != 0) {
            path.insert(0, "/" + tree.entries[e].native);
            e = tree.entries[e].parent;
        }
        return path;
    }

    int openFolder(uint32_t e)
    {
        if (e == folderEntry)
            return 0;
        if (folder >= 0)
            ::close(folder);
        // Forgotten before the new open, so that after a failure the next call tries again instead
        // of taking the closed folder for the current one.
        folderEntry = kNoFolder;
        folder = ::open((tree.root + relative(e)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return errno;
        folderEntry = e;
        return 0;
    }
};

SourceFiles::SourceFiles(const Tree &tree)
    : m(std::make_unique<State>(tree))
{}

SourceFiles::~SourceFiles()
{
    close();
    if (m->folder >= 0)
        ::close(m->folder);
}

int SourceFiles::open(uint32_t entry)
{
    close();
    const Entry &e = m->tree.entries[entry];
    if (const int err = m->openFolder(e.parent))
        return err;
    m->file = ::openat(m->folder, e.native.c_str(), O_RDONLY | O_CLOEXEC);
    if (m->file < 0)
        return errno;
    m->entry = entry;
    m->position = 0;
    return 0;
}

int64_t SourceFiles::read(unsigned char *buffer, uint64_t size)
{
    for (;;) {
        // pread takes the offset from position, so the lseek calls in copyTo, which move the
        // descriptor's own offset, do no harm here.
        const ssize_t n = ::pread(m->file, buffer, size_t(std::min<uint64_t>(size, 1U << 30)), off_t(m->position));
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0)
            m->position += uint64_t(n);
        return n;
    }
}

int64_t SourceFiles::copyTo(intptr_t out, uint64_t outOffset, uint64_t length)
{
    const int target = int(out);
    const Entry &e = m->tree.entries[m->entry];
    // A whole file at a 4 KB place: the file system may share its blocks with the image.
    if (m->cloneWorks && m->position == 0 && length == e.size && e.size >= kCloneFrom && outOffset % kCloneAlign == 0) {
        file_clone_range range{};
        range.src_fd = m->file;
        range.src_offset = 0;
        range.src_length = e.size;
        range.dest_offset = outOffset;
        if (::ioctl(target, FICLONERANGE, &range) == 0) {
            m->position = e.size;
            return int64_t(e.size);
        }
        // Whatever the error was, no further clone is tried; this file goes on below from position
        // 0.
        m->cloneWorks = false;
    }
    if (!m->kernelCopyWorks) {
        errno = ENOTSUP;
        return -1;
    }
    uint64_t start = m->position;
    if (e.sparse) {
        // Holes stay holes: the image is made with none of its bytes written.
        const off_t data = ::lseek(m->file, off_t(start), SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            // No data from here on, so the rest counts as a hole up to the size the walk saw: with
            // 10000 bytes, start 8192 and length 4096, the result is 1808. The max keeps the count
            // from going below zero.
            m->position = std::max<uint64_t>(start, std::min<uint64_t>(e.size, start + length));
            return int64_t(m->position - start);
        }
        if (data > off_t(start)) {
            // Skipped bytes count as copied though nothing is written, so the output must already
            // read as zeros there.
            const uint64_t skip = std::min<uint64_t>(uint64_t(data) - start, length);
            m->position += skip;
            return int64_t(skip);
        }
        // Ends the copy at the next hole, which the following call then skips. The end of the file
        // counts as a hole too.
        const off_t hole = ::lseek(m->file, off_t(start), SEEK_HOLE);
        if (hole > off_t(start))
            length = std::min<uint64_t>(length, uint64_t(hole) - start);
    }
    // copy_file_range moves these local offsets and leaves those of both descriptors alone.
    loff_t in = loff_t(start);
    loff_t at = loff_t(outOffset);
    for (;;) {
        const ssize_t n = ::copy_file_range(m->file, &in, target, &at, size_t(length), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && refusedByKernel(errno)) {
            // position has not moved, so read can carry on from the same byte.
            m->kernelCopyWorks = false;
            errno = ENOTSUP;
        }
        if (n > 0)
            m->position += uint64_t(n);
        return n;
    }
}

bool SourceFiles::unchanged() const
{
    const Entry &e = m->tree.entries[m->entry];
    struct stat st {};
    return ::fstat(m->file, &st) == 0 && uint64_t(st.st_ino) == e.identity && uint64_t(st.st_size) == e.size
           && int64_t(st.st_mtim.tv_sec) == e.modified && uint32_t(st.st_mtim.tv_nsec) == e.modifiedNs;
}

// Leaves the folder open for the next file in it; the destructor closes that one. Calling this
// twice is harmless.
void SourceFiles::close()
{
    if (m->file >= 0)
        ::close(m->file);
    m->file = -1;
}

std::string SourceFiles::path(uint32_t entry) const
{
    return m->tree.root + m->relative(entry);
}

} // namespace quenlo::iso
