#include "filecopy.h"

#include "base/paths.h"
#include "nativefs.h"
#include "progress.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::shell {
namespace {

constexpr size_t kBufferBytes = 1 << 20;

std::string temporaryBeside(const std::string &destination)
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".quenlo-%016llx.tmp", static_cast<unsigned long long>(generator()));
    return nativepath::join(nativepath::parent(destination), suffix);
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

Outcome FileCopier::copy(const PlannedFile &file)
{
    fs::Fd in(::open(file.source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!in.valid())
        return readFailure(file.source, errno);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return readFailure(file.source, errno);
    if (!S_ISREG(st.st_mode))
        return notFileOrFolder(file.source);

    const mode_t permissions = fs::copiedMode(st.st_mode);
    std::string target = file.destination;
    fs::Fd out;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (file.replaces)
            target = temporaryBeside(file.destination);
        out = fs::Fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, permissions));
        if (out.valid() || errno != EEXIST || !file.replaces)
            break;
    }
    if (!out.valid())
        return writeFailure(file.destination, errno);

    auto discard = [&](Outcome outcome) {
        out.close();
        ::unlink(target.c_str());
        return outcome;
    };

    m_context.progress.startItem(file.source);
    if ((permissions & m_context.umask) != 0 && ::fchmod(out.get(), permissions) != 0)
        return discard(writeFailure(file.destination, errno));

    int err = 0;
    switch (copyContents(in.get(), out.get(), qint64(st.st_size), err)) {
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
    if (file.replaces && ::rename(target.c_str(), file.destination.c_str()) != 0) {
        const int renameErr = errno;
        ::unlink(target.c_str());
        return writeFailure(file.destination, renameErr);
    }
    m_context.progress.finishItem();
    return {};
}

FileCopier::Contents FileCopier::copyContents(int in, int out, qint64 size, int &err)
{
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

    qint64 remaining = size;
    while (remaining > 0) {
        if (m_context.stopping())
            return Contents::Stopped;
        const qint64 want = std::min(remaining, m_context.chunkBytes);
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(want), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (kernelCopyUnsupported(errno))
                return copyByReading(in, out, remaining, err);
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
