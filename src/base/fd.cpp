/*
 * Passes a descriptor from one Fd to another; the target's old one is closed first.
 */
#include "fd.h"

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

} // namespace quenlo
