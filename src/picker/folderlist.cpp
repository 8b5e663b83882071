#include "folderlist.h"

#include "folderlist_platform.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace quenlo::picker {

namespace {

// As the file manager lists them: in the user's language's order ("ё" beside "е"), letter case
// ignored, numbers by value ("Disc 2" before "Disc 10"); names equal that way by code point.
QStringList sortedSubFolders(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    QLocale locale;
    // The C locale's collation is plain code points; its users get the common order instead.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

} // namespace

FolderList::FolderList(const QString &startFolder)
{
    setCurrentFolder(startFolder);
}

QString FolderList::normalised(const QString &folder)
{
    return folderlist_platform::normalised(folder);
}

void FolderList::setCurrentFolder(const QString &folder)
{
    m_current = normalised(folder);
    reread();
}

void FolderList::reread()
{
    m_entries.clear();
    QString path = folderlist_platform::rootOf(m_current);
    m_entries.append({path, path, 0, true});
    for (const QString &part : folderlist_platform::namesBelowRoot(m_current)) {
        path = folderlist_platform::join(path, part);
        m_entries.append({part, path, int(m_entries.size()), true});
    }
    // For "/a/b" the rows so far have depths 0, 1 and 2: the current row is 2 and sub-folders get
    // depth 3.
    m_currentRow = int(m_entries.size()) - 1;
    const int childDepth = int(m_entries.size());
    for (const QString &name : sortedSubFolders(m_current))
        m_entries.append({name, folderlist_platform::join(m_current, name), childDepth, false});
}

void FolderList::open(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // The path is a reference into m_entries, so setCurrentFolder must finish with it before
    // reread clears the list.
    setCurrentFolder(m_entries.at(row).path);
}

QString catalogueFileIn(const QString &folder)
{
    return folderlist_platform::join(folder, QStringLiteral("Files.txt"));
}

bool isCatalogueFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace quenlo::picker
