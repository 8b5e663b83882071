#include "atomicfile.h"
#include "atomicfile_names.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo {
namespace {

WriteOutcome fail(WriteOutcome::Stage stage, int err)
{
    return {stage, err};
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void removeStaleTemps(const QByteArray &dir, const QByteArray &base)
{
    DIR *folder = ::opendir(dir.isEmpty() ? "." : dir.constData());
    if (!folder)
        return;
    while (const dirent *entry = ::readdir(folder)) {
        if (isTempOf(entry->d_name, base))
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

} // namespace

WriteOutcome writeFileAtomically(const QString &path, QByteArrayView data)
{
    QByteArray target = QFile::encodeName(path);

    // Replace what a link points at, not the link itself.
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *real = ::realpath(target.constData(), nullptr)) {
            target = real;
            std::free(real);
        }
    }

    bool exists = false;
    mode_t mode = 0666;
    if (::stat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(WriteOutcome::Create, EISDIR);
        // Write permission is honoured even for root, as a read-only file on Windows is.
        if ((st.st_mode & 0222) == 0)
            return fail(WriteOutcome::Create, EACCES);
        if (::access(target.constData(), W_OK) != 0)
            return fail(WriteOutcome::Create, errno); // EROFS stays what it is
        exists = true;
        mode = st.st_mode & 07777;
    }

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash >= 0 ? target.left(slash + 1) : QByteArray();
    const QByteArray base = target.mid(slash + 1);

    removeStaleTemps(dir, base);

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir + '.' + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(WriteOutcome::Create, errno);

    auto abandon = [&](WriteOutcome::Stage stage, int err) {
        ::close(fd);
        ::unlink(temp.constData());
        return fail(stage, err);
    };

    if (!writeAll(fd, data.data(), data.size()))
        return abandon(WriteOutcome::Write, errno);
    if (exists && ::fchmod(fd, mode) != 0)
        return abandon(WriteOutcome::Write, errno);
    if (::fdatasync(fd) != 0 && errno != EINVAL)
        return abandon(WriteOutcome::Write, errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return fail(WriteOutcome::Write, err);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return fail(WriteOutcome::Create, err);
    }
    return {};
}

} // namespace quenlo
