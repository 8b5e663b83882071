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

QString spelt(Listings &listings, const QString &targetDir, const QString &pathEntry, QStringList *ambiguous)
{
    QStringList parts = winpath::withSlashes(pathEntry).split(u'/');
    // No folder, or an empty name that the removal refuses anyway: as given.
    if (parts.size() < 2 || parts.mid(0, parts.size() - 1).contains(QString()))
        return pathEntry;
    QString folder = targetDir;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QStringList &names = listings.of(folder);
        if (!names.contains(parts[i])) {
            QStringList matches;
            for (const QString &name : names)
                if (discnames::sameDiscName(name, parts[i]))
                    matches << name;
            if (matches.size() > 1) {
                matches.sort();
                if (ambiguous)
                    *ambiguous = matches;
                return pathEntry;
            }
            if (matches.size() == 1)
                parts[i] = matches[0];
        }
        folder = nativepath::join(folder, parts[i]);
    }
    return parts.join(u'\\');
}

} // namespace

QString entryAsOnDisk(const QString &targetDir, const QString &pathEntry, QStringList *ambiguous)
{
    Listings listings;
    return spelt(listings, targetDir, pathEntry, ambiguous);
}

FilesRemoval removeProgramFiles(const QString &targetDir, const QString &pathEntry, const QStringList &otherEntries)
{
    using Verdict = confined::RemovalPlan::Verdict;
    using Result = FilesRemoval::Result;
    Listings listings;
    QStringList ambiguous;
    const QString entry = spelt(listings, targetDir, pathEntry, &ambiguous);
    if (!ambiguous.isEmpty())
        return {Result::Ambiguous, ambiguous.join(QStringLiteral(", "))};
    // The other records protect the folders that they name by the same rule.
    QStringList others;
    others.reserve(otherEntries.size());
    for (const QString &other : otherEntries)
        others << spelt(listings, targetDir, other, nullptr);

    confined::RemovalPlan plan = confined::planRemoval(targetDir, entry, others);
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
