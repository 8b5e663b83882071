/*
 * Makes one folder through mkdir; the umask trims the 0777.
 */
#include "makefolder.h"

#include <QFile>

#include <sys/stat.h>

namespace quenlo {

bool makeOneFolder(const QString &path)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0;
}

} // namespace quenlo
