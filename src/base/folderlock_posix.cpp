/*
 * Locks a folder with flock on a descriptor of the folder itself, held open in m_fd for as long as
 * the lock lasts. take is a single try of takeWaiting, which polls until its time is up; closing
 * m_fd gives the lock up.
 */
#include "folderlock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace quenlo {

FolderLock::~FolderLock()
{
    release();
}

void FolderLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool FolderLock::isOn(const QString &folder) const
{
    struct stat there {
    }, held{};
    // Device and inode together identify a folder, whatever path led to it.
    return m_fd >= 0 && ::stat(QFile::encodeName(folder).constData(), &there) == 0 && ::fstat(m_fd, &held) == 0
           && there.st_dev == held.st_dev && there.st_ino == held.st_ino;
}

FolderLock::Result FolderLock::take(const QString &folder)
{
    return takeWaiting(folder, 0);
}

FolderLock::Result FolderLock::takeWaiting(const QString &folder, int milliseconds)
{
    m_error = 0;
    // flock on the folder itself: no lock file lands on the disc or in the count.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return Result::Failed;
    }
    struct stat now {
    }, before{};
    // This must come before flock: a second open of the same folder would conflict with our own
    // lock and look Busy.
    if (m_fd >= 0 && ::fstat(fd, &now) == 0 && ::fstat(m_fd, &before) == 0 && now.st_dev == before.st_dev
        && now.st_ino == before.st_ino) {
        ::close(fd);
        return Result::Held;
    }
    // With 50 ms the tries come at 0, 20, 40 and 60; with 0 there is one.
    for (int waited = 0;; waited += 20) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || waited >= milliseconds) {
            // Saved before close, which may change errno.
            m_error = errno;
            ::close(fd);
            return m_error == EWOULDBLOCK ? Result::Busy : Result::Failed;
        }
        const timespec pause{0, 20'000'000}; // 20 ms
        ::nanosleep(&pause, nullptr);
    }
    // The old lock goes only once the new one is held, so a failed call leaves it in place.
    release();
    m_fd = fd;
    return Result::Held;
}

} // namespace quenlo
