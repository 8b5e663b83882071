#include "unlisted.h"

#include "base/paths.h"
#include "catalogue/cataloguecheck.h"
#include "fileops/confined/programremoval.h"
#include "shelldeletion.h"
#include "trash.h"

namespace quenlo::programs {
namespace {

// The names from the root down are still the folders the plan vetted: no link or other folder
// was put in their place since.
bool stillVetted(const confined::Walk &vetted, const std::string &root, const std::vector<std::string> &names)
{
    const confined::Walk now = confined::Walk::down(root, names);
    if (!now.reached() || now.levels() != vetted.levels())
        return false;
    for (size_t level = 0; level < now.levels(); ++level)
        if (now.identity(level) != vetted.identity(level))
            return false;
    return true;
}

} // namespace

QStringList unlistedFolders(const QStringList &pathEntries, const QString &folder)
{
    return disc::unlistedProgramFolders(pathEntries, folder);
}

Discarded discardUnlisted(const QString &folder, const QStringList &unlisted, const QStringList &pathEntries,
                          const std::function<void(const QString &)> &vetted)
{
    Discarded done;
    const std::string root = nativepath::encode(folder);
    for (const QString &relative : unlisted) {
        const QString entry = QString(relative).replace(u'/', u'\\') + u'\\';
        confined::RemovalPlan plan = confined::planRemoval(folder, entry, pathEntries);
        const std::optional<std::vector<std::string>> names = confined::programFolderNames(entry);
        if (!plan.allowed() || !names) {
            done.kept << relative;
            continue;
        }
        const size_t level = plan.programLevel();
        const std::string path = plan.walk.path(level);
        // The trash takes a path, not the folder held open: it gets the path only when the names
        // still lead, link-free, to the very folders vetted. A link swapped in after this look is
        // outside what a path can promise; the trash moves, it never deletes.
        plan.walk.release(level);
        if (vetted)
            vetted(relative);
        if (!stillVetted(plan.walk, root, *names)) {
            done.kept << relative;
            continue;
        }
        if (moveToTrash(nativepath::decode(path))) {
            if (plan.hasCategoryFolder())
                plan.walk.removeIfEmpty(level - 1);
            done.trashed << relative;
            continue;
        }
        // No trash on this file system: walked afresh, vetted again and deleted through it.
        plan = confined::planRemoval(folder, entry, pathEntries);
        if (plan.allowed() && confined::removeProgramFolder(plan, deleteThroughShell))
            done.deleted << relative;
        else
            done.kept << relative;
    }
    return done;
}

} // namespace quenlo::programs
