#include "fd.h"

#include <cerrno>
#include <unistd.h>

namespace quenlo {

int Fd::close()
{
    if (m_fd < 0)
        return 0;
    // Linux frees the descriptor even when close is interrupted: never close it twice.
    const int rc = ::close(release());
    return rc == 0 || errno == EINTR ? 0 : errno;
}

} // namespace quenlo
