#pragma once

#include <QList>
#include <QString>

// What the folder picker's list shows and what opening an entry does; no widgets.
namespace quenlo::picker {

struct FolderEntry {
    QString name;          // what the list shows: the root ("/", "C:\"), else the folder's own name
    QString path;          // full native path
    int depth = 0;         // 0 for the root
    bool onTheWay = false; // the root, a folder above the current one, or the current one
};

// The current folder and the entries shown for it: the root, each folder down to the current
// one, then the current folder's sub-folders in alphabetical order. Hidden (dot) folders are
// left out as a file manager does; an unreadable folder simply shows no sub-folders.
class FolderList {
public:
    explicit FolderList(const QString &startFolder);

    // Full native path without a trailing separator, except the root ("/", "C:\") itself.
    const QString &currentFolder() const { return m_current; }
    // Makes `folder` current (made absolute and clean) and reads its sub-folders.
    void setCurrentFolder(const QString &folder);
    // Reads the current folder's sub-folders again.
    void reread();

    const QList<FolderEntry> &entries() const { return m_entries; }
    int currentRow() const { return m_currentRow; }
    // Opening an entry makes it the current folder; a row outside the list does nothing.
    void open(int row);

    static QString normalised(const QString &folder);

private:
    QString m_current;
    QList<FolderEntry> m_entries;
    int m_currentRow = 0;
};

// The catalogue file of a folder: folder + "/Files.txt" (or "\Files.txt"), with no doubled
// separator at the root.
QString catalogueFileIn(const QString &folder);
// Only a file (or a link to one) counts; a folder of that name does not.
bool isCatalogueFile(const QString &path);

} // namespace quenlo::picker
