#include "fd.h"

#include "winhandles.h"

#include <windows.h>

namespace quenlo {

// On Windows the value is a handle (see winhandles.h).
int Fd::close()
{
    if (m_fd < 0)
        return 0;
    return CloseHandle(win::toHandle(release())) ? 0 : int(GetLastError());
}

} // namespace quenlo
