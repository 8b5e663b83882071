#include "contentcopy.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <unistd.h>

namespace quenlo {
namespace {

// Small enough to stay in the CPU's cache between the read and the write.
constexpr size_t kBufferBytes = 128 << 10;

// Below this, read-ahead hints cost a system call and gain nothing.
constexpr qint64 kAdviseFrom = 1 << 20;

bool refusedByKernel(int err)
{
    return err == EXDEV || err == ENOSYS || err == EINVAL || err == EOPNOTSUPP;
}

} // namespace

ContentCopier::Result ContentCopier::copy(int in, int out, const struct stat &st, int &err)
{
    const qint64 size = qint64(st.st_size);
    if (size > 0 && (!m_options.cloneWorks || m_options.cloneWorks->load(std::memory_order_relaxed))) {
        if (::ioctl(out, FICLONE, in) == 0) {
            advanced(size);
            return Result::Done;
        }
        if (m_options.cloneWorks)
            m_options.cloneWorks->store(false, std::memory_order_relaxed);
    }

    if (size == 0)
        return copyByReading(in, out, -1, err);

    if (size >= kAdviseFrom)
        ::posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Fewer blocks than bytes: there may be holes, which the copy keeps as holes.
    if (qint64(st.st_blocks) * 512 < size)
        return copySparse(in, out, size, err);
    return copyRange(in, out, 0, size, err);
}

// Copies the data between the holes and leaves the holes unwritten; the size is set at the end,
// so a hole at the end stays one too.
ContentCopier::Result ContentCopier::copySparse(int in, int out, qint64 size, int &err)
{
    qint64 pos = 0;
    while (pos < size) {
        off_t data = ::lseek(in, pos, SEEK_DATA);
        if (data < 0) {
            if (errno != ENXIO) // no hole finding here: copy the rest as it is
                return copyRange(in, out, pos, size - pos, err);
            data = size; // only a hole is left
        }
        data = std::min<qint64>(data, size);
        off_t hole = data < size ? ::lseek(in, data, SEEK_HOLE) : size;
        if (hole < 0)
            hole = size;
        hole = std::min<qint64>(hole, size);
        advanced(data - pos);
        if (hole > data) {
            const Result copied = copyRange(in, out, data, hole - data, err);
            if (copied != Result::Done)
                return copied;
        }
        pos = hole;
    }
    if (::ftruncate(out, size) != 0) {
        err = errno;
        return Result::Failed;
    }
    return Result::Done;
}

// `length` bytes from `offset` of `in` to the same offset of `out`.
ContentCopier::Result ContentCopier::copyRange(int in, int out, qint64 offset, qint64 length, int &err)
{
    loff_t inPos = offset;
    loff_t outPos = offset;
    qint64 remaining = length;
    while (remaining > 0) {
        if (stopping())
            return Result::Stopped;
        const qint64 want = std::min(remaining, m_options.pieceBytes);
        const ssize_t n = ::copy_file_range(in, &inPos, out, &outPos, size_t(want), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (refusedByKernel(errno)) {
                if (::lseek(out, outPos, SEEK_SET) < 0) {
                    err = errno;
                    return Result::Failed;
                }
                return copyBySending(in, out, inPos, remaining, err);
            }
            err = errno;
            return Result::Failed;
        }
        if (n == 0)
            break; // the file became shorter while it was copied
        remaining -= n;
        advanced(n);
    }
    return Result::Done;
}

// sendfile still copies in the kernel, page cache to page cache. `out` is already at the
// offset; `in` is read from `inPos`.
ContentCopier::Result ContentCopier::copyBySending(int in, int out, loff_t inPos, qint64 length, int &err)
{
    qint64 remaining = length;
    while (remaining > 0) {
        if (stopping())
            return Result::Stopped;
        off_t offset = off_t(inPos);
        const ssize_t n = ::sendfile(out, in, &offset, size_t(std::min(remaining, m_options.pieceBytes)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (refusedByKernel(errno)) {
                if (::lseek(in, off_t(inPos), SEEK_SET) < 0) {
                    err = errno;
                    return Result::Failed;
                }
                return copyByReading(in, out, remaining, err);
            }
            err = errno;
            return Result::Failed;
        }
        if (n == 0)
            break; // the file became shorter while it was copied
        inPos += n;
        remaining -= n;
        advanced(n);
    }
    return Result::Done;
}

// Up to `limit` bytes, or to the end when limit is negative.
ContentCopier::Result ContentCopier::copyByReading(int in, int out, qint64 limit, int &err)
{
    if (m_buffer.empty())
        m_buffer.resize(kBufferBytes);
    qint64 sinceLook = m_options.pieceBytes;
    while (limit != 0) {
        if (sinceLook >= m_options.pieceBytes) {
            if (stopping())
                return Result::Stopped;
            sinceLook = 0;
        }
        const size_t want = limit < 0 ? m_buffer.size() : size_t(std::min<qint64>(limit, qint64(m_buffer.size())));
        const ssize_t got = ::read(in, m_buffer.data(), want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return Result::Failed;
        }
        if (got == 0)
            break;
        for (ssize_t written = 0; written < got;) {
            const ssize_t n = ::write(out, m_buffer.data() + written, size_t(got - written));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                err = errno;
                return Result::Failed;
            }
            written += n;
        }
        if (limit > 0)
            limit -= got;
        sinceLook += got;
        advanced(got);
    }
    return Result::Done;
}

} // namespace quenlo
