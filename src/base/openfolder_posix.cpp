/*
 * Opens the folder with O_PATH, which needs no read permission on it.
 */
#include "openfolder.h"

#include <QFile>

#include <fcntl.h>

namespace quenlo {

Fd openFolderForNames(const QString &path)
{
    return Fd(::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

} // namespace quenlo
