#include "trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace quenlo::programs {

bool moveToTrash(const QString &path)
{
    // Qt falls back to the home trash when the volume has none, and without a home trash it
    // moves the folder into "files" below the working folder: make sure that fallback exists.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return false;
    const QString trash = home + QStringLiteral("/Trash");
    if (!QDir().mkpath(trash + QStringLiteral("/files")) || !QDir().mkpath(trash + QStringLiteral("/info")))
        return false;
    return QFile::moveToTrash(path);
}

} // namespace quenlo::programs
