/*
 * Writes the folder list's paths with "/" as the single root, leaving splitting and joining to the
 * shared path helpers.
 */
#include "folderlist_platform.h"

#include "base/paths.h"

#include <QDir>

namespace quenlo::picker {

QString folderlist_platform::normalised(const QString &folder)
{
    // A relative folder is resolved against the process's working directory.
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // cleanPath keeps a ".." above the root; there is nothing above it.
    while (path == QLatin1String("/..") || path.startsWith(QLatin1String("/../")))
        path.remove(0, 3);
    // "/../a" has become "/a" by now, while "/.." has lost all its characters and stands for the
    // root.
    return path.isEmpty() ? QStringLiteral("/") : path;
}

QString folderlist_platform::rootOf(const QString &)
{
    return QStringLiteral("/");
}

QStringList folderlist_platform::namesBelowRoot(const QString &normalisedFolder)
{
    return nativepath::components(normalisedFolder);
}

QString folderlist_platform::join(const QString &folder, const QString &name)
{
    return nativepath::join(folder, name);
}

} // namespace quenlo::picker
