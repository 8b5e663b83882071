#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The drive selector's side of the picker: the mounted volumes and the folder each of them was
// last left in, as each Windows drive keeps a current folder of its own. No widgets.
namespace quenlo::picker {

// What kind of drive a volume is on, for its icon.
enum class DriveKind { Fixed, Removable, Optical, Network, Ram };

struct Volume {
    QString root;  // mount point, "/" for the root volume
    QString label; // volume name, may be empty
    DriveKind kind = DriveKind::Fixed;
};

// One line of /proc/self/mountinfo.
struct Mount {
    QString device; // major:minor of the file system
    QString root;   // the folder of that file system mounted here; not "/" for a bind mount
    QString mountPoint;
    QString type;
    QString source;
};

QList<Mount> parseMountInfo(const QByteArray &text);
// What a user can pick among them: real and network file systems, each mounted once, and
// removable media; not pseudo file systems, bind mounts or snap images. "/" is always one.
QList<Mount> pickableMounts(const QList<Mount> &mounts);
// A disc's file system is optical, a mount under the removable media folders removable.
DriveKind driveKindOf(const Mount &mount);

class DriveList {
public:
    DriveList(); // the system volume alone
    // The volumes of this machine a user can pick, by path: "/" first, or the drive letters
    // ("C:\\", in upper case) with their volume labels.
    static QList<Volume> mountedVolumes();

    void setVolumes(QList<Volume> volumes); // the system volume is added when missing
    const QList<Volume> &volumes() const { return m_volumes; }

    // The volume holding `folder`: the one with the longest mount point on its way.
    int volumeOf(const QString &folder) const;
    // Remembers `folder` as the current folder of the volume holding it.
    void noteCurrentFolder(const QString &folder);
    // Where choosing the volume leads: its remembered folder while that still exists, else its
    // mount point.
    QString folderToOpen(int volume) const;

private:
    QList<Volume> m_volumes;
    QHash<QString, QString> m_lastFolder; // mount point -> folder
};

} // namespace quenlo::picker
