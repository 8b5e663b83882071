#include "removalrules.h"

#include "base/paths.h"

#include <QDir>
#include <QFileInfo>

namespace quenlo {
namespace {

QString programFolderOf(const QString &targetDir, const QString &entry)
{
    return nativepath::folderPart(targetDir + u'/' + winpath::toNative(entry));
}

QString cleaned(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// `inner` lies below `outer`, or is `outer` itself when `orSame`.
bool isWithin(const QString &inner, const QString &outer, bool orSame)
{
    if (inner == outer)
        return orSame;
    const QString prefix = outer.endsWith(u'/') ? outer : outer + u'/';
    return inner.startsWith(prefix);
}

} // namespace

RemovalPlan planRemoval(const QString &targetDir, const QString &pathEntry, const QStringList &otherEntries)
{
    RemovalPlan plan;
    const QString target = cleaned(targetDir);
    const QString folder = programFolderOf(targetDir, pathEntry);
    const QString folderClean = cleaned(folder);
    // The shell splits its path lists at ";": such a folder would name other paths.
    if (folder.contains(u';') || !isWithin(folderClean, target, false))
        return plan;

    // Links on the way must not lead out of the target folder.
    const QString parentClean = cleaned(nativepath::folderPart(folderClean));
    const QString realTarget = QFileInfo(target).canonicalFilePath();
    const QString realParent = QFileInfo(parentClean).canonicalFilePath();
    if (!realParent.isEmpty() && !realTarget.isEmpty() && !isWithin(realParent, realTarget, true))
        return plan;

    for (const QString &other : otherEntries)
        if (isWithin(cleaned(programFolderOf(targetDir, other)), folderClean, true))
            return plan;

    plan.allowed = true;
    plan.programFolder = folder;
    const QString category = nativepath::folderPart(folder);
    if (isWithin(cleaned(category), target, false))
        plan.categoryFolder = category;
    return plan;
}

} // namespace quenlo
