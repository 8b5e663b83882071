/*
 * Looks at the destination, copies the source into a temporary in the same folder, then lands it
 * under the final name. That first look serves twice: it ends the call early when a file is there,
 * and it tells the landing whether a link may be replaced.
 */
#include "copyfile.h"

#include "contentcopy.h"
#include "fd.h"
#include "tempfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo {

FileCopyResult copyFileWithoutReplacing(const QString &source, int folder, const QByteArray &name)
{
    using Outcome = FileCopyResult::Outcome;
    const QByteArray from = QFile::encodeName(source);
    struct stat st {};
    const bool there = ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (there && !S_ISLNK(st.st_mode))
        return {Outcome::Exists};
    Fd in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        return {errno == ENOENT ? Outcome::NoSource : Outcome::Failed, errno};
    // Overwrites the destination's data in st, so from here only `there` remembers that a link was
    // found.
    if (::fstat(in.get(), &st) != 0)
        return {Outcome::Failed, errno};
    if (!S_ISREG(st.st_mode))
        return {Outcome::Failed, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    tempfile::TempFile out;
    // Only the permission bits pass on: a source of mode 04755 gives 0755.
    if (const int err = out.create(folder, name.toStdString(), st.st_mode & 0777); err != 0)
        return {Outcome::Failed, err};
    int err = 0;
    if (ContentCopier().copy(in.get(), out.fd(), st, err) != ContentCopier::Result::Done)
        return {Outcome::Failed, err != 0 ? err : EIO};
    // Only a link is replaced; a file that appeared meanwhile stays.
    err = out.land(there);
    if (err == EEXIST)
        return {Outcome::Exists};
    return {err == 0 ? Outcome::Copied : Outcome::Failed, err};
}

} // namespace quenlo
