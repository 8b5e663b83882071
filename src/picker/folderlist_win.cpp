#include "folderlist_platform.h"

#include <QDir>

namespace quenlo::picker {

QString folderlist_platform::normalised(const QString &folder)
{
    // cleanPath drops a ".." above the drive root; the letter is written as Windows shows it.
    QString path = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
    if (path.size() >= 2 && path[1] == u':')
        path[0] = path[0].toUpper();
    if (path.size() == 2 && path[1] == u':')
        path += u'\\';
    return path;
}

QString folderlist_platform::rootOf(const QString &normalisedFolder)
{
    // "C:\", or "\\server\share\" for a folder on a share.
    if (normalisedFolder.startsWith(QLatin1String("\\\\"))) {
        const qsizetype share = normalisedFolder.indexOf(u'\\', 2);
        const qsizetype end = share < 0 ? -1 : normalisedFolder.indexOf(u'\\', share + 1);
        return end < 0 ? normalisedFolder + u'\\' : normalisedFolder.left(end + 1);
    }
    return normalisedFolder.left(3);
}

QStringList folderlist_platform::namesBelowRoot(const QString &normalisedFolder)
{
    return normalisedFolder.mid(rootOf(normalisedFolder).size()).split(u'\\', Qt::SkipEmptyParts);
}

QString folderlist_platform::join(const QString &folder, const QString &name)
{
    return folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
}

} // namespace quenlo::picker
