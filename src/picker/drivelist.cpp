/*
 * Turns the kernel's mount table into the volumes a user can pick, and keeps the folder last shown
 * on each. Text goes through parseMountInfo, then pickableMounts, then driveKindOf for the icon's
 * kind; the result reaches the list through setVolumes. The list always holds the system volume,
 * and the index lookups rely on it never being empty. Remembered folders are keyed by mount point
 * rather than index, so they outlive a new set of volumes.
 */
#include "drivelist.h"

#include "drivelist_platform.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace quenlo::picker {

namespace {

// mountinfo writes a blank, a tab, a line end and "\\" as three octal digits.
QString unescaped(const QByteArray &field)
{
    // Works on bytes and decodes the file name last, so a multi-byte character is not split:
    // "My\040Disc" becomes "My Disc".
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

// Strictly below: `root` must end in a slash, and the root folder itself does not count.
bool isUnder(const QString &folder, const QString &root)
{
    return folder.startsWith(root) && folder.size() > root.size();
}

bool isRemovableMediaFolder(const QString &mountPoint)
{
    return isUnder(mountPoint, QStringLiteral("/media/")) || isUnder(mountPoint, QStringLiteral("/run/media/"));
}

const QSet<QString> &networkTypes()
{
    static const QSet<QString> network{"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "afs", "9p"};
    return network;
}

bool isRealFileSystem(const Mount &mount)
{
    // Asked first because a network source such as "server:/export" does not start with "/dev/".
    if (networkTypes().contains(mount.type))
        return true;
    // Snap packages are loop-mounted read-only images, not places to keep a disc's folder.
    return mount.source.startsWith(QStringLiteral("/dev/")) && mount.type != QStringLiteral("squashfs");
}

} // namespace

QList<Mount> parseMountInfo(const QByteArray &text)
{
    QList<Mount> mounts;
    for (const QByteArray &line : text.split('\n')) {
        // Splitting at blanks is sound because blanks inside a field are escaped. The optional
        // fields vary in number, so type and source are found from the dash, which has at least
        // six fields before it.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // id parent major:minor root mount-point options [optional...] - type source options
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 6 || dash < 6 || dash + 2 >= fields.size())
            continue;
        mounts.append({QString::fromLatin1(fields[2]), unescaped(fields[3]), unescaped(fields[4]),
                       unescaped(fields[dash + 1]), unescaped(fields[dash + 2])});
    }
    return mounts;
}

QList<Mount> pickableMounts(const QList<Mount> &mounts)
{
    QList<Mount> pickable;
    for (qsizetype i = 0; i < mounts.size(); ++i) {
        const Mount &mount = mounts[i];
        // A bind mount shows again what an earlier mount of the same file system shows, or a
        // folder inside it. (Btrfs subvolumes side by side are not binds of each other.)
        bool bind = false;
        for (qsizetype j = 0; j < i && !bind; ++j) {
            const Mount &earlier = mounts[j];
            // The added slash keeps siblings apart: with "/@" mounted earlier, "/@home" is not
            // under "/@/" and stays, while "/@/srv" is dropped.
            bind = earlier.device == mount.device
                   && (earlier.root == u'/' || mount.root == earlier.root || isUnder(mount.root, earlier.root + u'/'));
        }
        const bool isRoot = mount.mountPoint == u'/';
        const bool wanted = isRealFileSystem(mount) || isRemovableMediaFolder(mount.mountPoint);
        // "/" stays whatever its type, such as the overlay of a container.
        if (isRoot || (wanted && !bind))
            pickable.append(mount);
    }
    return pickable;
}

DriveKind driveKindOf(const Mount &mount)
{
    // Asked before the folder, so a disc mounted under /run/media is optical, not removable.
    if (mount.type == QLatin1String("iso9660") || mount.type == QLatin1String("udf"))
        return DriveKind::Optical;
    if (isRemovableMediaFolder(mount.mountPoint))
        return DriveKind::Removable;
    if (networkTypes().contains(mount.type))
        return DriveKind::Network;
    return DriveKind::Fixed;
}

DriveList::DriveList()
{
    setVolumes({});
}

void DriveList::setVolumes(QList<Volume> volumes)
{
    std::sort(volumes.begin(), volumes.end(), [](const Volume &a, const Volume &b) { return a.root < b.root; });
    // Drops only neighbours, hence the sort before it.
    volumes.erase(
        std::unique(volumes.begin(), volumes.end(), [](const Volume &a, const Volume &b) { return a.root == b.root; }),
        volumes.end());
    const QString system = drivelist_platform::systemRoot();
    if (std::none_of(volumes.begin(), volumes.end(), [&](const Volume &v) { return v.root == system; })) {
        // Inserting before the first greater root keeps the list sorted.
        const auto at = std::find_if(volumes.begin(), volumes.end(), [&](const Volume &v) { return system < v.root; });
        volumes.insert(at, {system, QString()});
    }
    m_volumes = std::move(volumes);
}

int DriveList::volumeOf(const QString &folder) const
{
    int best = -1;
    for (int i = 0; i < m_volumes.size(); ++i) {
        const QString &root = m_volumes.at(i).root;
        if (drivelist_platform::holds(root, folder) && (best < 0 || root.size() > m_volumes.at(best).root.size()))
            best = i;
    }
    // A folder no volume holds falls to the first one.
    return std::max(best, 0);
}

void DriveList::noteCurrentFolder(const QString &folder)
{
    m_lastFolder.insert(m_volumes.at(volumeOf(folder)).root, folder);
}

QString DriveList::folderToOpen(int volume) const
{
    // An index of -1, as from an empty selector, becomes 0.
    const QString &root = m_volumes.at(std::clamp(volume, 0, int(m_volumes.size()) - 1)).root;
    const QString last = m_lastFolder.value(root);
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : root;
}

} // namespace quenlo::picker
