#include "imagesink.h"

#include "base/fd.h"
#include "base/paths.h"
#include "base/tempfile.h"
#include "discimage.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/vfs.h>
#include <vector>
#include <unistd.h>

namespace quenlo::disc {
namespace {

// Larger writes made the kernel build large page-cache folios, which cost more than twice the
// system time per GB here (ext4).
constexpr uint64_t kWriteBytes = 32 << 10;

// FUSE file systems (FAT and exFAT sticks) may not take a write past the end of a file, nor a
// kernel copy: there the image is written front to back, gaps filled with zeros.
constexpr long kFuseMagic = 0x65735546;

bool writesFrontToBack(int fd)
{
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && fs.f_type == kFuseMagic;
}

} // namespace

struct ImageFile::State {
    Fd folder;
    tempfile::TempFile file;
    bool frontToBack = false;
    uint64_t end = 0; // written so far, when front to back

    int fillUpTo(uint64_t offset)
    {
        static const std::vector<unsigned char> zeros(kWriteBytes, 0);
        while (end < offset) {
            const ssize_t n = ::pwrite(file.fd(), zeros.data(), size_t(std::min(offset - end, kWriteBytes)), off_t(end));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : EIO;
            end += uint64_t(n);
        }
        return 0;
    }
};

ImageFile::ImageFile(const QString &output, Progress &progress)
    : m_output(output)
    , m_progress(progress)
    , m(std::make_unique<State>())
{
    const QFileInfo info(output);
    m->folder = Fd(::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!m->folder.valid())
        throw DiscError(imageWriteFailure(output, errno));
    tempfile::removeLeftovers(m->folder.get());
    if (const int err = m->file.create(m->folder.get(), nativepath::encode(info.fileName()), 0666))
        throw DiscError(imageWriteFailure(output, err));
    m->frontToBack = writesFrontToBack(m->file.fd());
}

ImageFile::~ImageFile() = default;

int ImageFile::writeAt(uint64_t offset, const unsigned char *data, uint64_t size)
{
    if (m->frontToBack) {
        if (const int err = m->fillUpTo(offset))
            return err;
        m->end = std::max(m->end, offset + size);
    }
    while (size > 0) {
        const ssize_t n = ::pwrite(m->file.fd(), data, size_t(std::min(size, kWriteBytes)), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        offset += uint64_t(n);
        size -= uint64_t(n);
    }
    return 0;
}

intptr_t ImageFile::handle() const
{
    // No descriptor, no kernel copy: every byte then comes through writeAt.
    return m->frontToBack ? -1 : m->file.fd();
}

int ImageFile::finish(uint64_t size)
{
    if (m->frontToBack)
        return m->fillUpTo(size);
    return ::ftruncate(m->file.fd(), off_t(size)) == 0 ? 0 : errno;
}

void ImageFile::commit()
{
    if (fsync(m->file.fd()) != 0)
        throw DiscError(imageWriteFailure(m_output, errno));
    if (const int err = m->file.land(true))
        throw DiscError(imageWriteFailure(m_output, err));
}

} // namespace quenlo::disc
