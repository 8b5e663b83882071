/*
 * Makes one folder through CreateDirectoryW with default security attributes.
 */
#include "makefolder.h"

#include <windows.h>

namespace quenlo {

bool makeOneFolder(const QString &path)
{
    return CreateDirectoryW(path.toStdWString().c_str(), nullptr);
}

} // namespace quenlo
