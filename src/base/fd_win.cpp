#include "fd.h"

#include "winhandles.h"

#include <windows.h>

namespace quenlo {

// On Windows the value is a handle (see winhandles.h).

Fd &Fd::operator=(Fd &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.release();
    }
    return *this;
}

Fd::~Fd()
{
    close();
}

int Fd::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

int Fd::close()
{
    if (m_fd < 0)
        return 0;
    return CloseHandle(win::toHandle(release())) ? 0 : int(GetLastError());
}

} // namespace quenlo
