/*
 * Produces the bytes of a laid-out image in two ways: ImageReader hands them out as a stream, and
 * writeImage pushes them into an ImageSink. Both walk the layout's pieces in order, let the layout
 * render the parts made in memory and take file contents from SourceFiles. A source file that
 * fails does not end the pass: its place keeps its size, filled with zeros, and its entry is
 * listed as changed.
 */
#include "imagewriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quenlo::iso {
namespace {

// Parts made in memory are written in pieces of about this size.
constexpr size_t kBatchBytes = 1 << 20;
// How much of a file is copied between two looks at a cancel.
constexpr uint64_t kCopyPiece = 16 << 20;
// Large reads where the kernel cannot copy.
constexpr uint64_t kReadBytes = 1 << 20;

// Widened before multiplying, since a file's piece can pass 4 GiB. The result counts whole
// sectors, so it includes the padding after a file's last byte.
uint64_t pieceBytes(const Layout::Piece &piece)
{
    return uint64_t(piece.sectors) * kSectorBytes;
}

// What a failed copy says about the image's side, where the write itself failed.
bool writeFailed(int err)
{
#ifdef EDQUOT // not in mingw's errno.h
    if (err == EDQUOT)
        return true;
#endif
    // Any other error of a kernel copy is put down to the source file, which is then listed as
    // changed while the image goes on.
    return err == ENOSPC || err == EFBIG || err == EROFS;
}

} // namespace

// The layout is held by reference and must outlive the reader.
ImageReader::ImageReader(const Layout &layout)
    : m_layout(layout)
    , m_files(layout.tree())
{}

void ImageReader::enter(const Layout::Piece &piece)
{
    m_entered = true;
    m_offset = 0;
    if (piece.part == Layout::Part::FileData) {
        // A file that cannot be opened is only marked here; read() then fills its whole piece with
        // zeros.
        m_fileFailed = m_files.open(piece.index) != 0;
        m_fileOpen = !m_fileFailed;
    } else if (piece.part != Layout::Part::SystemArea) {
        m_rendered.resize(size_t(pieceBytes(piece)));
        m_layout.render(piece, m_rendered.data());
    }
}

void ImageReader::leaveFile()
{
    // Looks the entry up through m_piece, so it must run before read() moves to the next piece.
    const uint32_t entry = m_layout.pieces()[m_piece].index;
    if (m_fileOpen) {
        // Asked while the file is still open, after its last byte was read, so that a change
        // during the reading is noticed too.
        if (!m_fileFailed && !m_files.unchanged())
            m_fileFailed = true;
        m_files.close();
        m_fileOpen = false;
    }
    if (m_fileFailed)
        m_changed.push_back(entry);
}

uint64_t ImageReader::read(unsigned char *buffer, uint64_t size)
{
    const std::vector<Layout::Piece> &pieces = m_layout.pieces();
    uint64_t done = 0;
    while (done < size && m_piece < pieces.size()) {
        const Layout::Piece &piece = pieces[m_piece];
        if (!m_entered)
            enter(piece);
        const uint64_t bytes = pieceBytes(piece);
        // One step never crosses the end of a piece, so each pass of the loop deals with a single
        // source of bytes.
        const uint64_t want = std::min(size - done, bytes - m_offset);
        if (piece.part == Layout::Part::FileData) {
            const uint64_t fileBytes = m_layout.tree().entries[piece.index].size;
            if (m_offset < fileBytes && !m_fileFailed) {
                // Limited to the size the walk recorded: a file that has grown cannot spill into
                // its padding. A 5000-byte file fills three sectors, 5000 bytes from here and 1144
                // zeros from the branch below.
                const int64_t n = m_files.read(buffer + done, std::min(want, fileBytes - m_offset));
                if (n > 0) {
                    done += uint64_t(n);
                    m_offset += uint64_t(n);
                    // Reached when the size is an exact multiple of the sector, with no padding
                    // left to finish the piece.
                    if (m_offset == bytes) {
                        leaveFile();
                        ++m_piece;
                        m_entered = false;
                    }
                    continue;
                }
                m_fileFailed = true; // cut short or unreadable: zeros in its place
            }
            std::memset(buffer + done, 0, size_t(want));
        } else if (piece.part == Layout::Part::SystemArea) {
            std::memset(buffer + done, 0, size_t(want));
        } else {
            std::memcpy(buffer + done, m_rendered.data() + m_offset, size_t(want));
        }
        done += want;
        m_offset += want;
        if (m_offset == bytes) {
            if (piece.part == Layout::Part::FileData)
                leaveFile();
            ++m_piece;
            m_entered = false;
            m_rendered.clear();
        }
    }
    m_position += done;
    return done;
}

WriteOutcome writeImage(const Layout &layout, ImageSink &sink)
{
    WriteOutcome outcome;
    SourceFiles files(layout.tree());
    std::vector<unsigned char> batch;
    std::vector<unsigned char> buffer;
    uint64_t batchStart = 0;
    // Starts as the sink's wish; the first ENOTSUP turns it off for all the files that follow.
    bool kernelCopy = sink.handle() >= 0;

    // The batch is one unbroken run of bytes from batchStart. An empty batch counts as success.
    const auto flush = [&] {
        if (batch.empty())
            return true;
        if (const int err = sink.writeAt(batchStart, batch.data(), batch.size())) {
            outcome.error = err;
            return false;
        }
        sink.advanced(batch.size());
        batch.clear();
        return true;
    };

    // One file's bytes at `start`; what is missing stays zeros. False when the image failed.
    const auto copyFile = [&](uint32_t entry, uint64_t start, uint64_t bytes) {
        const Entry &e = layout.tree().entries[entry];
        uint64_t done = 0;
        bool changed = files.open(entry) != 0;
        while (!changed && done < e.size) {
            if (sink.stopping()) {
                outcome.stopped = true;
                return false;
            }
            const uint64_t want = std::min(e.size - done, kCopyPiece);
            int64_t n = 0;
            if (kernelCopy) {
                n = files.copyTo(sink.handle(), start + done, want);
                if (n < 0 && errno == ENOTSUP) {
                    // Nothing was copied, so the next round takes the same offset through the
                    // buffer.
                    kernelCopy = false;
                    continue;
                }
                if (n < 0 && writeFailed(errno)) {
                    outcome.error = errno;
                    return false;
                }
            } else {
                buffer.resize(size_t(kReadBytes));
                n = files.read(buffer.data(), std::min(want, kReadBytes));
                if (n > 0) {
                    if (const int err = sink.writeAt(start + done, buffer.data(), uint64_t(n))) {
                        outcome.error = err;
                        return false;
                    }
                }
            }
            if (n <= 0) {
                changed = true; // cut short or unreadable
                break;
            }
            done += uint64_t(n);
            sink.advanced(uint64_t(n));
        }
        // Asked only when all bytes arrived, for a file that was altered without coming up short.
        if (!changed && !files.unchanged())
            changed = true;
        files.close();
        if (changed)
            outcome.changed.push_back(entry);
        // Padding and missing bytes count as progress too, so each finished file adds exactly its
        // piece's size.
        sink.advanced(bytes - done);
        return true;
    };

    for (const Layout::Piece &piece : layout.pieces()) {
        if (sink.stopping()) {
            outcome.stopped = true;
            return outcome;
        }
        const uint64_t start = uint64_t(piece.sector) * kSectorBytes;
        const uint64_t bytes = pieceBytes(piece);
        if (piece.part == Layout::Part::SystemArea) {
            sink.advanced(bytes); // zeros: never written
            continue;
        }
        if (piece.part != Layout::Part::FileData) {
            if (batch.empty())
                batchStart = start;
            const size_t at = batch.size();
            batch.resize(at + size_t(bytes));
            layout.render(piece, batch.data() + at);
            if (batch.size() >= kBatchBytes && !flush())
                return outcome;
            continue;
        }
        // What is gathered must go out before the file, because the next rendered part will start
        // beyond it and cannot join the same batch.
        if (!flush() || !copyFile(piece.index, start, bytes))
            return outcome;
    }
    if (!flush())
        return outcome;
    // Reached only when all pieces went through. An error of 0 does not mean the image may be
    // kept: outcome.changed has to be empty as well.
    outcome.error = sink.finish(layout.bytes());
    return outcome;
}

} // namespace quenlo::iso
