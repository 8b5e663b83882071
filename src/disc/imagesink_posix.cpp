/*
 * Stores the image through POSIX calls in a temporary file that takes the output's name at commit.
 * The constructor opens the folder and creates the temporary there, writeAt fills it by position,
 * finish sets its length and commit syncs and renames it. writeAt and finish hand back an errno,
 * while the constructor and commit throw DiscError.
 */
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
#include <unistd.h>

namespace quenlo::disc {
namespace {

// Larger writes made the kernel build large page-cache folios, which cost more than twice the
// system time per GB here (ext4).
constexpr uint64_t kWriteBytes = 32 << 10;

} // namespace

struct ImageFile::State {
    // Declared first so that it is destroyed last: the temporary was created through this
    // descriptor.
    Fd folder;
    tempfile::TempFile file;
};

ImageFile::ImageFile(const QString &output, Progress &progress)
    : m_output(output)
    , m_progress(progress)
    , m(std::make_unique<State>())
{
    const QFileInfo info(output);
    // O_PATH yields a descriptor that only locates the folder, so read permission on it is not
    // needed.
    m->folder = Fd(::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!m->folder.valid())
        throw DiscError(imageWriteFailure(output, errno));
    tempfile::removeLeftovers(m->folder.get());
    if (const int err = m->file.create(m->folder.get(), nativepath::encode(info.fileName()), 0666))
        throw DiscError(imageWriteFailure(output, err));
}

ImageFile::~ImageFile() = default;

int ImageFile::writeAt(uint64_t offset, const unsigned char *data, uint64_t size)
{
    while (size > 0) {
        // pwrite may take fewer bytes than asked, so the loop advances by n. A full run of 70000
        // bytes goes out as 32768, 32768 and 4464.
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
    return m->file.fd();
}

int ImageFile::finish(uint64_t size)
{
    // Cuts or extends to exactly `size`; an extension reads as zeros.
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
