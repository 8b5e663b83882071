#include "drivelist.h"

#include "base/paths.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace quenlo::picker {

QList<Volume> DriveList::mountedVolumes()
{
    QList<Volume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        // Containers bind single files too; only folders can be opened.
        if (storage.isValid() && storage.isReady() && QFileInfo(storage.rootPath()).isDir())
            volumes.append({storage.rootPath(), storage.name()});
    }
    return volumes;
}

void DriveList::setVolumes(QList<Volume> volumes)
{
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume &a, const Volume &b) { return a.root < b.root; });
    volumes.erase(std::unique(volumes.begin(), volumes.end(),
                              [](const Volume &a, const Volume &b) { return a.root == b.root; }),
                  volumes.end());
    if (volumes.isEmpty() || volumes.first().root != u'/')
        volumes.prepend({QStringLiteral("/"), QString()});
    m_volumes = std::move(volumes);
}

int DriveList::volumeOf(const QString &folder) const
{
    int best = 0;
    for (int i = 1; i < m_volumes.size(); ++i) {
        const QString &root = m_volumes.at(i).root;
        if (nativepath::isAtOrInside(folder, root) && root.size() > m_volumes.at(best).root.size())
            best = i;
    }
    return best;
}

void DriveList::noteCurrentFolder(const QString &folder)
{
    m_lastFolder.insert(m_volumes.at(volumeOf(folder)).root, folder);
}

QString DriveList::folderToOpen(int volume) const
{
    const QString &root = m_volumes.at(std::clamp(volume, 0, int(m_volumes.size()) - 1)).root;
    const QString last = m_lastFolder.value(root);
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : root;
}

} // namespace quenlo::picker
