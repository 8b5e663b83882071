#include "folderlock.h"

#include "win32errno.h"
#include "winhandles.h"

#include <string>
#include <windows.h>

// Windows: a named mutex per folder, named after what the folder is (volume serial and file id),
// so two paths of one folder share it; a process that ends, however, gives it up.
namespace quenlo {
namespace {

std::wstring mutexName(const win::FileKey &key)
{
    return L"Local\\Quenlo-folder-" + std::to_wstring(key.volume) + L'-' + std::to_wstring(key.index);
}

} // namespace

FolderLock::~FolderLock()
{
    release();
}

void FolderLock::release()
{
    if (m_hold >= 0) {
        const HANDLE mutex = win::toHandle(m_hold);
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    if (m_fd >= 0)
        CloseHandle(win::toHandle(m_fd));
    m_fd = -1;
    m_hold = -1;
}

bool FolderLock::isOn(const QString &folder) const
{
    if (m_fd < 0)
        return false;
    std::uint32_t error = 0;
    const int there = win::openFolderPath(folder.toStdWString(), error);
    if (there < 0)
        return false;
    win::FileKey a, b;
    const bool same = win::keyOf(there, a) && win::keyOf(m_fd, b) && a == b;
    CloseHandle(win::toHandle(there));
    return same;
}

FolderLock::Result FolderLock::take(const QString &folder)
{
    return takeWaiting(folder, 0);
}

FolderLock::Result FolderLock::takeWaiting(const QString &folder, int milliseconds)
{
    m_error = 0;
    std::uint32_t error = 0;
    const int fd = win::openFolderPath(folder.toStdWString(), error);
    win::FileKey key;
    if (fd < 0 || !win::keyOf(fd, key)) {
        m_error = fd < 0 ? errnoFromWin32(error) : lastErrno();
        if (fd >= 0)
            CloseHandle(win::toHandle(fd));
        return Result::Failed;
    }
    win::FileKey held;
    if (m_fd >= 0 && win::keyOf(m_fd, held) && held == key) {
        CloseHandle(win::toHandle(fd));
        return Result::Held;
    }
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName(key).c_str());
    if (!mutex) {
        m_error = lastErrno();
        CloseHandle(win::toHandle(fd));
        return Result::Failed;
    }
    // An abandoned mutex is one whose holder ended without giving it up: it is ours now.
    const DWORD waited = WaitForSingleObject(mutex, DWORD(milliseconds < 0 ? 0 : milliseconds));
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        m_error = waited == WAIT_TIMEOUT ? EWOULDBLOCK : lastErrno();
        CloseHandle(mutex);
        CloseHandle(win::toHandle(fd));
        return waited == WAIT_TIMEOUT ? Result::Busy : Result::Failed;
    }
    release();
    m_fd = fd;
    m_hold = win::fromHandle(mutex);
    return Result::Held;
}

} // namespace quenlo
