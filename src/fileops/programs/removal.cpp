#include "removal.h"

#include "base/paths.h"
#include "discnames/samename.h"
#include "fileops/confined/programremoval.h"
#include "fileops/shell/shellcalls.h"
#include "shelldeletion.h"

#include <QDir>
#include <QHash>

#include <cerrno>

namespace quenlo::programs {
namespace {

// The shell's window for a folder it was never handed.
void reportUnreached(const confined::RemovalPlan &plan)
{
    shell::OpenedFolderDelete request;
    request.path = plan.programPath;
    request.error = plan.walk.error() != 0 ? plan.walk.error() : EIO;
    shell::DeleteOpenedFolder(request);
}

// Listings of the folders on the way, read once for a whole catalogue.
class Listings {
public:
    const QStringList &of(const QString &folder)
    {
        auto found = m_names.find(folder);
        if (found == m_names.end())
            found = m_names.insert(
                folder, QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        return *found;
    }

private:
    QHash<QString, QStringList> m_names;
};

// The names on disk that answer to `name` in `folder`: the exact one alone when it is there.
QStringList answering(Listings &listings, const QString &folder, const QString &name)
{
    const QStringList &names = listings.of(folder);
    if (names.contains(name))
        return {name};
    QStringList matches;
    for (const QString &there : names)
        if (discnames::sameDiscName(there, name))
            matches << there;
    matches.sort();
    return matches;
}

// The path entry with its folder names spelt as the disc spells them, by the one rule of names:
// one spelling for each way the names can be answered (several where Linux holds "Editor"
// beside "EDITOR"), the entry as given when nothing answers. `ambiguous` gets the names of the
// first folder that more than one answers to.
QStringList spellings(Listings &listings, const QString &targetDir, const QString &pathEntry,
                      QStringList *ambiguous = nullptr)
{
    const QStringList parts = winpath::withSlashes(pathEntry).split(u'/');
    // No folder, or an empty name that the removal refuses anyway: as given.
    if (parts.size() < 2 || parts.mid(0, parts.size() - 1).contains(QString()))
        return {pathEntry};
    QList<QStringList> spelt{{}};
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        QList<QStringList> longer;
        for (const QStringList &way : spelt) {
            QStringList matches = answering(listings, nativepath::join(targetDir, way.join(u'/')), parts[i]);
            if (matches.isEmpty())
                matches << parts[i]; // the walk will find it missing
            if (matches.size() > 1 && ambiguous && ambiguous->isEmpty())
                *ambiguous = matches;
            for (const QString &name : matches)
                longer << (QStringList(way) << name);
        }
        spelt = longer;
    }
    QStringList entries;
    for (QStringList way : spelt)
        entries << (way << parts.back()).join(u'\\');
    return entries;
}

} // namespace

FilesRemoval removeProgramFiles(const QString &targetDir, const QString &pathEntry, const QStringList &otherEntries)
{
    using Verdict = confined::RemovalPlan::Verdict;
    using Result = FilesRemoval::Result;
    Listings listings;
    QStringList ambiguous;
    const QStringList entry = spellings(listings, targetDir, pathEntry, &ambiguous);
    if (entry.size() != 1)
        return {Result::Ambiguous, ambiguous.join(QStringLiteral(", "))};
    // The other records protect every folder that they may name by the same rule.
    QStringList others;
    for (const QString &other : otherEntries)
        others << spellings(listings, targetDir, other);

    confined::RemovalPlan plan = confined::planRemoval(targetDir, entry.front(), others);
    switch (plan.verdict) {
    case Verdict::Allowed:
        // A failure may come after a part was deleted.
        return {confined::removeProgramFolder(plan, deleteThroughShell) ? Result::Removed : Result::NotDeleted, {}};
    case Verdict::Missing:
        reportUnreached(plan);
        return {Result::Missing, {}};
    case Verdict::Failed:
        reportUnreached(plan);
        return {Result::Unreached, {}};
    case Verdict::Refused:
        break;
    }
    return {Result::Refused, {}};
}

} // namespace quenlo::programs
