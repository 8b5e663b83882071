#include "filecopy.h"

#include "base/paths.h"
#include "nativefs.h"
#include "progress/progress.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::shell {
namespace {

// Small enough to stay in the CPU's cache between the read and the write.
constexpr size_t kBufferBytes = 128 << 10;

std::string temporaryName()
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".quenlo-%016llx.tmp", static_cast<unsigned long long>(generator()));
    return name;
}

bool isLink(int folder, const std::string &name)
{
    struct stat st {};
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

bool kernelCopyUnsupported(int err)
{
    return err == EXDEV || err == ENOSYS || err == EINVAL || err == EOPNOTSUPP;
}

} // namespace

bool FileCopyContext::stopping() const
{
    return stop.load(std::memory_order_relaxed) || progress.cancelRequested();
}

Outcome FileCopier::copy(const FileToCopy &file)
{
    fs::Fd in(::open(file.source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!in.valid())
        return readFailure(file.source, errno);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return readFailure(file.source, errno);
    if (!S_ISREG(st.st_mode))
        return notFileOrFolder(file.source);

    // By name in the destination's folder, which was reached without following a link; a link
    // that took a name's place since the plan is refused, never written through.
    int folder = AT_FDCWD;
    std::string name = file.destination;
    if (file.root >= 0) {
        folder = destinationFolder(file);
        if (folder < 0) {
            const int err = errno;
            return err == ELOOP ? linkAtDestination(nativepath::parent(file.destination))
                                : writeFailure(file.destination, err);
        }
        name = std::string(file.name);
    }

    const mode_t permissions = fs::copiedMode(st.st_mode);
    std::string target = name;
    fs::Fd out;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (file.replaces)
            target = file.root >= 0 ? temporaryName() : nativepath::join(nativepath::parent(name), temporaryName());
        out = fs::Fd(::openat(folder, target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                              permissions));
        if (out.valid() || errno != EEXIST || !file.replaces)
            break;
    }
    if (!out.valid()) {
        const int err = errno;
        if (err == EEXIST && isLink(folder, name))
            return linkAtDestination(file.destination);
        return writeFailure(file.destination, err);
    }

    auto discard = [&](Outcome outcome) {
        out.close();
        ::unlinkat(folder, target.c_str(), 0);
        return outcome;
    };

    m_context.progress.startItem(file.source);
    if ((permissions & m_context.umask) != 0 && ::fchmod(out.get(), permissions) != 0)
        return discard(writeFailure(file.destination, errno));

    int err = 0;
    switch (copyContents(in.get(), out.get(), st, err)) {
    case Contents::Done:
        break;
    case Contents::Stopped:
        return discard(Outcome::cancelled());
    case Contents::Failed:
        return discard(contentFailure(file.source, file.destination, err));
    }

    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out.get(), times) != 0)
        return discard(writeFailure(file.destination, errno));
    if (int closeErr = out.close())
        return discard(writeFailure(file.destination, closeErr));
    if (file.replaces) {
        if (isLink(folder, name))
            return discard(linkAtDestination(file.destination));
        if (::renameat(folder, target.c_str(), folder, name.c_str()) != 0) {
            const int renameErr = errno;
            ::unlinkat(folder, target.c_str(), 0);
            return writeFailure(file.destination, renameErr);
        }
    }
    m_context.progress.finishItem();
    return {};
}

int FileCopier::destinationFolder(const FileToCopy &file)
{
    if (file.folder.empty())
        return file.root;
    // A run of files shares a folder.
    if (!m_folder.valid() || m_folderRoot != file.root || m_folderPath != file.folder) {
        m_folder = fs::Fd(fs::openBeneath(file.root, file.folder, O_PATH | O_DIRECTORY));
        m_folderRoot = file.root;
        m_folderPath = file.folder;
        if (!m_folder.valid())
            return -1;
    }
    return m_folder.get();
}

FileCopier::Contents FileCopier::copyContents(int in, int out, const struct stat &st, int &err)
{
    const qint64 size = qint64(st.st_size);
    if (size > 0 && m_context.cloneWorks.load(std::memory_order_relaxed)) {
        if (::ioctl(out, FICLONE, in) == 0) {
            m_context.progress.addBytes(size);
            return Contents::Done;
        }
        m_context.cloneWorks.store(false, std::memory_order_relaxed);
    }

    // A file that claims to be empty may still have contents (pseudo files): read it to the end.
    if (size == 0)
        return copyByReading(in, out, -1, err);

    ::posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Fewer blocks than bytes: there may be holes, which the copy keeps as holes.
    if (qint64(st.st_blocks) * 512 < size)
        return copySparse(in, out, size, err);
    return copyRange(in, out, 0, size, err);
}

// Copies the data between the holes and leaves the holes unwritten; the size is set at the end,
// so a hole at the end stays one too.
FileCopier::Contents FileCopier::copySparse(int in, int out, qint64 size, int &err)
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
        m_context.progress.addBytes(data - pos);
        if (hole > data) {
            const Contents copied = copyRange(in, out, data, hole - data, err);
            if (copied != Contents::Done)
                return copied;
        }
        pos = hole;
    }
    if (::ftruncate(out, size) != 0) {
        err = errno;
        return Contents::Failed;
    }
    return Contents::Done;
}

// `length` bytes from `offset` of `in` to the same offset of `out`.
FileCopier::Contents FileCopier::copyRange(int in, int out, qint64 offset, qint64 length, int &err)
{
    loff_t inPos = offset;
    loff_t outPos = offset;
    qint64 remaining = length;
    while (remaining > 0) {
        if (m_context.stopping())
            return Contents::Stopped;
        const qint64 want = std::min(remaining, m_context.chunkBytes);
        const ssize_t n = ::copy_file_range(in, &inPos, out, &outPos, size_t(want), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (kernelCopyUnsupported(errno)) {
                if (::lseek(out, outPos, SEEK_SET) < 0) {
                    err = errno;
                    return Contents::Failed;
                }
                return copyBySending(in, out, inPos, remaining, err);
            }
            err = errno;
            return Contents::Failed;
        }
        if (n == 0)
            break; // the file became shorter while it was copied
        remaining -= n;
        m_context.progress.addBytes(n);
    }
    return Contents::Done;
}

// Across file systems, where copy_file_range is refused: sendfile still copies in the kernel,
// page cache to page cache. `out` is already at the offset; `in` is read from `inPos`.
FileCopier::Contents FileCopier::copyBySending(int in, int out, loff_t inPos, qint64 length, int &err)
{
    qint64 remaining = length;
    while (remaining > 0) {
        if (m_context.stopping())
            return Contents::Stopped;
        off_t offset = off_t(inPos);
        const ssize_t n = ::sendfile(out, in, &offset, size_t(std::min(remaining, m_context.chunkBytes)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
                if (::lseek(in, off_t(inPos), SEEK_SET) < 0) {
                    err = errno;
                    return Contents::Failed;
                }
                return copyByReading(in, out, remaining, err);
            }
            err = errno;
            return Contents::Failed;
        }
        if (n == 0)
            break; // the file became shorter while it was copied
        inPos += n;
        remaining -= n;
        m_context.progress.addBytes(n);
    }
    return Contents::Done;
}

// Up to `limit` bytes, or to the end when limit is negative.
FileCopier::Contents FileCopier::copyByReading(int in, int out, qint64 limit, int &err)
{
    if (m_buffer.empty())
        m_buffer.resize(kBufferBytes);
    qint64 sinceLook = m_context.chunkBytes;
    while (limit != 0) {
        if (sinceLook >= m_context.chunkBytes) {
            if (m_context.stopping())
                return Contents::Stopped;
            sinceLook = 0;
        }
        const size_t want = limit < 0 ? m_buffer.size() : size_t(std::min<qint64>(limit, qint64(m_buffer.size())));
        const ssize_t got = ::read(in, m_buffer.data(), want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return Contents::Failed;
        }
        if (got == 0)
            break;
        for (ssize_t written = 0; written < got;) {
            const ssize_t n = ::write(out, m_buffer.data() + written, size_t(got - written));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                err = errno;
                return Contents::Failed;
            }
            written += n;
        }
        if (limit > 0)
            limit -= got;
        sinceLook += got;
        m_context.progress.addBytes(got);
    }
    return Contents::Done;
}

} // namespace quenlo::shell
