/*
 * Works out which folders the removal of a program may take, and deletes nothing itself. The path
 * entry becomes a folder below the target, which must pass each check in turn: its text, the links
 * above it, the other programs' folders. The plan is filled in only after the last check, so a
 * refusal returns it with allowed false and both paths empty.
 */
#include "removalrules.h"

#include "base/paths.h"

#include <QDir>
#include <QFileInfo>

namespace quenlo {
namespace {

QString programFolderOf(const QString &targetDir, const QString &entry)
{
    return nativepath::folderPart(nativepath::join(targetDir, winpath::toNative(entry)));
}

// Makes the path absolute and folds "." and ".." by text alone, so an entry with ".." in it is
// compared by where it leads.
QString cleaned(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

RemovalPlan planRemoval(const QString &targetDir, const QString &pathEntry, const QStringList &otherEntries)
{
    RemovalPlan plan;
    const QString target = cleaned(targetDir);
    const QString folder = programFolderOf(targetDir, pathEntry);
    const QString folderClean = cleaned(folder);
    // The shell splits its path lists at ";": such a folder would name other paths.
    if (folder.contains(u';') || !nativepath::isInside(folderClean, target))
        return plan;

    // Links on the way must not lead out of the target folder.
    const QString parentClean = cleaned(nativepath::folderPart(folderClean));
    // canonicalFilePath() follows links but is empty for a path that does not exist, so the
    // comparison below counts only when both folders are on disk.
    const QString realTarget = QFileInfo(target).canonicalFilePath();
    const QString realParent = QFileInfo(parentClean).canonicalFilePath();
    if (!realParent.isEmpty() && !realTarget.isEmpty() && !nativepath::isAtOrInside(realParent, realTarget))
        return plan;

    // Deleting a folder takes everything below it. With entries "Cat\App\a.exe" and
    // "Cat\App\sub\b.exe", removing the first is refused, while the second may go.
    for (const QString &other : otherEntries)
        if (nativepath::isAtOrInside(cleaned(programFolderOf(targetDir, other)), folderClean))
            return plan;

    plan.allowed = true;
    plan.programFolder = folder;
    const QString category = nativepath::folderPart(folder);
    if (nativepath::isInside(cleaned(category), target))
        plan.categoryFolder = category;
    return plan;
}

} // namespace quenlo
