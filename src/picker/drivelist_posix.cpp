/*
 * Lists the mounted volumes from /proc/self/mountinfo, sifted by pickableMounts, and supplies the
 * root and path test that DriveList works with here. Qt's own list of volumes stands in when that
 * table cannot be opened.
 */
#include "drivelist.h"
#include "drivelist_platform.h"

#include "base/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace quenlo::picker {

QString drivelist_platform::systemRoot()
{
    return QStringLiteral("/");
}

bool drivelist_platform::holds(const QString &root, const QString &folder)
{
    return nativepath::isAtOrInside(folder, root);
}

QList<Volume> DriveList::mountedVolumes()
{
    QList<Volume> volumes;
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountInfo.open(QIODevice::ReadOnly)) {
        // These volumes skip pickableMounts and driveKindOf, so they keep the default kind, Fixed,
        // and get the hard disk icon.
        for (const QStorageInfo &storage : QStorageInfo::mountedVolumes())
            if (storage.isValid() && storage.isReady() && QFileInfo(storage.rootPath()).isDir())
                volumes.append({storage.rootPath(), storage.name()});
        return volumes;
    }
    for (const Mount &mount : pickableMounts(parseMountInfo(mountInfo.readAll()))) {
        // Containers bind single files too; only folders can be opened.
        if (QFileInfo(mount.mountPoint).isDir())
            volumes.append({mount.mountPoint, QStorageInfo(mount.mountPoint).name(), driveKindOf(mount)});
    }
    return volumes;
}

} // namespace quenlo::picker
