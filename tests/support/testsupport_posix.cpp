/*
 * Makes a path refuse writes by clearing its mode bits and, for root, whom mode bits do not stop,
 * by setting the inode's immutable flag as well. FolderBlock applies this to a whole folder and
 * undoes it on release.
 */
#include "testsupport.h"

#include <QDir>

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::testing {

static bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // The flags are read first and written back whole, so the inode's other flags survive.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

bool makeReadOnly(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return false;
    ::chmod(name.constData(), st.st_mode & ~0222);
    if (::geteuid() != 0)
        return true;
    return setImmutable(path, true);
}

void makeWritable(const QString &path)
{
    // The immutable flag goes first: while it is set, the chmod below would be refused.
    if (::geteuid() == 0)
        setImmutable(path, false);
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0)
        ::chmod(name.constData(), st.st_mode | 0200);
}

FolderBlock::FolderBlock(const QString &folder)
    : m_folder(folder)
    , m_held(makeReadOnly(folder))
{}

void FolderBlock::release()
{
    // Without a successful block nothing is undone, and a second release, such as the
    // destructor's, does nothing.
    if (m_held)
        makeWritable(m_folder);
    m_held = false;
}

std::optional<QStringList> ScratchTrash::trashed() const
{
    // The path follows from XDG_DATA_HOME being "share" below the folder. Before anything is
    // trashed the list is empty, not nullopt.
    return QDir(m_folder + "/share/Trash/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace quenlo::testing
