#include "programremoval.h"

#include "base/foldername.h"
#include "base/paths.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace quenlo::confined {
namespace {

std::string encoded(const QString &text) { return QFile::encodeName(text).toStdString(); }

// The folder another record names, as the system reaches it: links and ".." resolved, so a
// record that reaches a folder through a link protects that folder too.
Fd openOtherFolder(const QString &targetDir, const QString &entry)
{
    const QString folder = nativepath::folderPart(targetDir + u'/' + winpath::toNative(entry));
    return Fd(::open(encoded(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

bool contains(const std::vector<Identity> &ids, const Identity &id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The program folder equals, holds or lies inside the folder of another record.
bool overlapsAnother(const Walk &walk, const QString &targetDir, const QStringList &otherEntries)
{
    const Identity target = walk.identity(0);
    const Identity program = walk.identity(walk.levels() - 1);
    std::vector<Identity> aboveProgram; // below the target folder
    for (size_t level = 1; level + 1 < walk.levels(); ++level)
        aboveProgram.push_back(walk.identity(level));

    for (const QString &entry : otherEntries) {
        const Fd other = openOtherFolder(targetDir, entry);
        if (!other.valid())
            continue; // names nothing that could be hit
        const Identity id = identityOf(other.get());
        if (id == program || contains(aboveProgram, id))
            return true;
        const std::vector<Identity> aboveOther = ancestors(other.get(), target);
        // Only folders inside the target folder are programs' folders.
        if (!aboveOther.empty() && aboveOther.back() == target && contains(aboveOther, program))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::vector<std::string>> programFolderNames(const QString &pathEntry)
{
    const QStringList parts = winpath::toNative(pathEntry).split(u'/');
    if (parts.size() < 2)
        return std::nullopt;
    // The file name is not part of what is deleted, but a "." or ".." there is no program's.
    if (parts.back() == u"." || parts.back() == u"..")
        return std::nullopt;
    std::vector<std::string> names;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (!isSingleFolderName(parts[i]))
            return std::nullopt;
        names.push_back(encoded(parts[i]));
    }
    return names;
}

RemovalPlan planRemoval(const QString &targetDir, const QString &pathEntry, const QStringList &otherEntries)
{
    RemovalPlan plan;
    const std::optional<std::vector<std::string>> names = programFolderNames(pathEntry);
    if (!names)
        return plan;
    plan.walk = Walk::down(encoded(targetDir), *names);
    plan.programPath = encoded(targetDir);
    for (const std::string &name : *names)
        plan.programPath += '/' + name;
    switch (plan.walk.stop()) {
    case Walk::Stop::Reached:
        break;
    case Walk::Stop::Missing:
        plan.verdict = RemovalPlan::Verdict::Missing;
        return plan;
    case Walk::Stop::Failed:
        plan.verdict = RemovalPlan::Verdict::Failed;
        return plan;
    case Walk::Stop::Link:
    case Walk::Stop::NotFolder:
        return plan;
    }
    if (!overlapsAnother(plan.walk, targetDir, otherEntries))
        plan.verdict = RemovalPlan::Verdict::Allowed;
    return plan;
}

} // namespace quenlo::confined

namespace quenlo::confined {

bool removeProgramFolder(const RemovalPlan &plan, const FolderDeleter &deleteFolder)
{
    if (!plan.allowed())
        return false;
    const Walk &walk = plan.walk;
    const size_t level = plan.programLevel();
    if (!deleteFolder(walk.fd(level - 1), walk.fd(level), walk.name(level), walk.path(level)))
        return false;
    // Removes only an empty folder, and never follows a link put in its place.
    if (plan.hasCategoryFolder())
        ::unlinkat(walk.fd(level - 2), walk.name(level - 1).c_str(), AT_REMOVEDIR);
    return true;
}

} // namespace quenlo::confined
