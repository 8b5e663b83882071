#pragma once

// The image's bytes in one pass, in disc order: the layout's parts as they are made, and each
// file read (or copied in the kernel) once. A file that is not as the walk saw it (changed,
// grown, cut short, gone) is still given its exact place, the missing bytes as zeros, and is
// named afterwards: such an image must not be kept.

#include "isolayout.h"
#include "sourcefiles.h"

#include <cstdint>
#include <vector>

namespace quenlo::iso {

// The image as a stream, for a burner that pulls its bytes.
class ImageReader {
public:
    explicit ImageReader(const Layout &layout);

    // Up to `size` bytes from where the last read ended; fewer only at the image's end.
    uint64_t read(unsigned char *buffer, uint64_t size);
    uint64_t position() const { return m_position; }
    // The entries that did not go in as the walk saw them, so far.
    const std::vector<uint32_t> &changed() const { return m_changed; }
    const SourceFiles &files() const { return m_files; }

private:
    void enter(const Layout::Piece &piece);
    void leaveFile();

    const Layout &m_layout;
    SourceFiles m_files;
    size_t m_piece = 0;
    uint64_t m_offset = 0; // into the current piece
    uint64_t m_position = 0;
    bool m_entered = false;
    bool m_fileOpen = false;
    bool m_fileFailed = false;
    std::vector<unsigned char> m_rendered;
    std::vector<uint32_t> m_changed;
};

// Where writeImage puts the bytes: a new, empty file.
class ImageSink {
public:
    virtual ~ImageSink() = default;
    // 0 or errno.
    virtual int writeAt(uint64_t offset, const unsigned char *data, uint64_t size) = 0;
    // The descriptor for kernel copies, -1 for none.
    virtual intptr_t handle() const = 0;
    // Sets the file's size: the parts never written (holes, sector ends) read as zeros. 0 or errno.
    virtual int finish(uint64_t size) = 0;
    virtual bool stopping() const { return false; }
    virtual void advanced(uint64_t bytes) { (void)bytes; }
};

struct WriteOutcome {
    int error = 0;        // errno of a failed write
    bool stopped = false; // the sink asked to stop
    std::vector<uint32_t> changed;
};

WriteOutcome writeImage(const Layout &layout, ImageSink &sink);

} // namespace quenlo::iso
