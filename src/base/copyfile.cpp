/*
 * Copies a regular file to a random temporary name beside the destination, then hard-links the
 * finished copy to the real name and drops the temporary one, so the destination name never shows
 * a half-written file.
 */
#include "copyfile.h"

#include "contentcopy.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo {

bool copyFileWithoutReplacing(const QString &source, const QString &destination)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    struct stat st {};
    // lstat does not follow links, so even a dangling link counts as a taken name.
    if (::lstat(to.constData(), &st) == 0)
        return false;
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    const QByteArray temp = to + ".part-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    const int out = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    int err = 0;
    bool ok = ContentCopier().copy(in, out, st, err) == ContentCopier::Result::Done;
    // close stands first so that it runs after a failed copy too; an error it reports also spoils
    // the result.
    ok = ::close(out) == 0 && ok;
    ::close(in);
    // link() fails when the name exists, so an existing file is never replaced.
    ok = ok && ::link(temp.constData(), to.constData()) == 0;
    ::unlink(temp.constData());
    return ok;
}

} // namespace quenlo
