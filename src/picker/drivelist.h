#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The drive selector's side of the picker: the mounted volumes and the folder each of them was
// last left in, as each Windows drive keeps a current folder of its own. No widgets.
namespace quenlo::picker {

struct Volume {
    QString root;  // mount point, "/" for the root volume
    QString label; // volume name, may be empty
};

class DriveList {
public:
    // The mounted folders of this machine, "/" first, the rest by path.
    static QList<Volume> mountedVolumes();

    void setVolumes(QList<Volume> volumes); // "/" is put first, added when missing
    const QList<Volume> &volumes() const { return m_volumes; }

    // The volume holding `folder`: the one with the longest mount point on its way.
    int volumeOf(const QString &folder) const;
    // Remembers `folder` as the current folder of the volume holding it.
    void noteCurrentFolder(const QString &folder);
    // Where choosing the volume leads: its remembered folder while that still exists, else its
    // mount point.
    QString folderToOpen(int volume) const;

private:
    QList<Volume> m_volumes{{QStringLiteral("/"), QString()}};
    QHash<QString, QString> m_lastFolder; // mount point -> folder
};

} // namespace quenlo::picker
