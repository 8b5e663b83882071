/*
 * Leaves the whole move to Qt and returns its result unchanged.
 */
#include "trash.h"

#include <QFile>

namespace quenlo::programs {

bool moveToTrash(const QString &path)
{
    return QFile::moveToTrash(path);
}

} // namespace quenlo::programs
