/*
 * Reads a file in 64 KiB chunks into a local buffer, checking the size limit before reading and
 * again as data arrive, and returns failures as errno values.
 */
#include "readfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo {

int readWholeFile(const QString &path, QByteArray &bytes, qint64 most)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // Saved before close(), which may change errno; st starts zeroed, so a failed fstat is not
        // mistaken for a folder.
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return err;
    }
    if (most >= 0 && st.st_size > most) {
        ::close(fd);
        return EFBIG;
    }
    QByteArray data;
    if (st.st_size > 0)
        data.reserve(qsizetype(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0)
            break;
        if (most >= 0 && data.size() + n > most) { // grown since
            ::close(fd);
            return EFBIG;
        }
        data.append(chunk, n);
    }
    ::close(fd);
    // Only a complete read touches the caller's bytes; after an error they keep their old content.
    bytes = std::move(data);
    return 0;
}

} // namespace quenlo
