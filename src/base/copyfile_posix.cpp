/*
 * Copies a regular file into an open folder through a TempFile, which lands on the final name only
 * after ContentCopier reports Done.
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

bool copyFileWithoutReplacing(const QString &source, int folder, const QByteArray &name)
{
    const QByteArray from = QFile::encodeName(source);
    struct stat st {};
    const bool there = ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (there && !S_ISLNK(st.st_mode))
        return false;
    Fd in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        return false;
    // From here `st` describes the source; what was learned about the destination lives on in
    // `there`.
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    tempfile::TempFile out;
    // The mask keeps the permission bits and drops set-user-ID, set-group-ID and sticky.
    if (out.create(folder, name.toStdString(), st.st_mode & 0777) != 0)
        return false;
    int err = 0;
    if (ContentCopier().copy(in.get(), out.fd(), st, err) != ContentCopier::Result::Done)
        return false;
    // Only a link is replaced; a file that appeared meanwhile stays.
    return out.land(there) == 0;
}

} // namespace quenlo
