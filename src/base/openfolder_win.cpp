/*
 * Opens the folder through a Win32 helper and, on failure, turns its error code into errno.
 */
#include "openfolder.h"

#include "win32errno.h"
#include "winhandles.h"

#include <cerrno>

namespace quenlo {

Fd openFolderForNames(const QString &path)
{
    std::uint32_t error = 0;
    Fd folder(win::openFolderPath(path.toStdWString(), error));
    if (!folder.valid())
        errno = errnoFromWin32(error);
    return folder;
}

} // namespace quenlo
