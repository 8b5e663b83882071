/*
 * Replaces files through an open folder descriptor: the entry points differ in how they settle the
 * folder and the last name, and writeIn does the rest. It checks the old file first, then fills a
 * temporary, sets its mode, syncs it and lands it, so a failure before landing leaves the old
 * contents in place. Failures come back as a stage with its errno.
 */
#include "atomicfile.h"

#include "fd.h"
#include "tempfile.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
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
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. On false,
    // errno is still that of the failed write, which writeIn reports.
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

std::pair<QByteArray, QByteArray> splitPath(const QByteArray &path)
{
    // "/list" gives "/" and "list"; "list" gives "." and "list"; "/a/" gives "/a" and an empty
    // name.
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// `name` in `folder`, whatever is there unless it is a file that may not be written.
WriteOutcome writeIn(int folder, const QByteArray &name, QByteArrayView data)
{
    bool exists = false;
    mode_t mode = 0666;
    struct stat st {};
    // A link counts as no file: its mode is not copied, and landing replaces it.
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            return fail(WriteOutcome::Create, EISDIR);
        // Write permission is honoured even for root, as a read-only file on Windows is.
        if ((st.st_mode & 0222) == 0)
            return fail(WriteOutcome::Create, EACCES);
        if (::faccessat(folder, name.constData(), W_OK, 0) != 0)
            return fail(WriteOutcome::Create, errno); // EROFS stays what it is
        exists = true;
        mode = st.st_mode & 07777;
    }

    tempfile::removeLeftovers(folder, name.toStdString());

    tempfile::TempFile temp;
    // Over an existing 0640 file the temporary stays 0600 while it fills and gets 0640 only once
    // complete, so nobody else can open it early.
    if (const int err = temp.create(folder, name.toStdString(), exists ? 0600 : mode))
        return fail(WriteOutcome::Create, err);
    if (!writeAll(temp.fd(), data.data(), data.size()))
        return fail(WriteOutcome::Write, errno);
    // FAT through FUSE keeps no permission bits and says ENOSYS: the file is still written.
    if (exists && ::fchmod(temp.fd(), mode) != 0 && errno != ENOSYS && errno != EOPNOTSUPP)
        return fail(WriteOutcome::Write, errno);
    // Synced before landing, so that a crash cannot leave the name on a file whose data never
    // reached the disk.
    if (::fdatasync(temp.fd()) != 0 && errno != EINVAL)
        return fail(WriteOutcome::Write, errno);
    if (const int err = temp.land(true))
        return fail(WriteOutcome::Create, err);
    return {};
}

} // namespace

WriteOutcome writeFileAtomically(const QString &path, QByteArrayView data)
{
    QByteArray target = QFile::encodeName(path);

    // Replace what a link points at, not the link itself.
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *real = ::realpath(target.constData(), nullptr)) {
            // The folder is now the real file's, which keeps the temporary on its filesystem; a
            // rename cannot cross filesystems.
            target = real;
            std::free(real);
        }
    }
    const auto [dir, base] = splitPath(target);
    Fd folder(::open(dir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return fail(WriteOutcome::Create, errno);
    return writeIn(folder.get(), base, data);
}

WriteOutcome replaceFileAt(int folder, const QByteArray &name, QByteArrayView data)
{
    // A slash would let the name lead out of the folder; "." and ".." pass here but end in writeIn
    // as EISDIR.
    if (name.isEmpty() || name.contains('/'))
        return fail(WriteOutcome::Create, EINVAL);
    return writeIn(folder, name, data);
}

WriteOutcome replaceFileInFolder(const QString &path, QByteArrayView data)
{
    const auto [dir, base] = splitPath(QFile::encodeName(path));
    Fd folder(::open(dir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return fail(WriteOutcome::Create, errno);
    return replaceFileAt(folder.get(), base, data);
}

} // namespace quenlo
