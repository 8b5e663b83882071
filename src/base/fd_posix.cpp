#include "fd.h"

#include <cerrno>
#include <unistd.h>

namespace quenlo {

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
    // Linux frees the descriptor even when close is interrupted: never close it twice.
    const int rc = ::close(release());
    return rc == 0 || errno == EINTR ? 0 : errno;
}

} // namespace quenlo
