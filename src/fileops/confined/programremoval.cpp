#include "programremoval.h"

#include "base/system.h"
#include "base/paths.h"

#include <algorithm>
#include <unordered_map>

namespace quenlo::confined {
namespace {

struct IdentityHash {
    size_t operator()(const Identity &id) const
    {
        return std::hash<std::uint64_t>()(id.inode) ^ std::hash<std::uint64_t>()(id.device);
    }
};

// The program folder equals, holds or lies inside the folder of another record. Each other
// folder is the one the system reaches from its entry, so a record that reaches a folder
// through a link or ".." protects that folder too; its physical parents (".." after the
// links) tell whether the program folder holds it. Parents already seen answer for the rest
// of their chain, which keeps a large catalogue to about two status queries a record.
bool overlapsAnother(const Walk &walk, const QString &targetDir, const QStringList &otherEntries)
{
    const Identity target = walk.identity(0);
    const Identity program = walk.identity(walk.levels() - 1);
    std::vector<Identity> aboveProgram; // below the target folder
    for (size_t level = 1; level + 1 < walk.levels(); ++level)
        aboveProgram.push_back(walk.identity(level));
    std::unordered_map<Identity, bool, IdentityHash> belowProgram;

    for (const QString &entry : otherEntries) {
        std::string path =
            nativepath::encode(nativepath::folderPart(nativepath::join(targetDir, winpath::withSlashes(entry))));
        const std::optional<Identity> other = folderAt(path);
        if (!other)
            continue; // names no folder that could be hit
        if (*other == program || std::find(aboveProgram.begin(), aboveProgram.end(), *other) != aboveProgram.end())
            return true;
        std::vector<Identity> chain;
        bool below = false;
        Identity current = *other;
        for (int depth = 0; depth < 256; ++depth) {
            path = physicalParent(path);
            const std::optional<Identity> parent = folderAt(path);
            if (!parent || *parent == target || *parent == current)
                break; // not below the program folder, or outside the target folder
            if (*parent == program) {
                below = true;
                break;
            }
            if (const auto known = belowProgram.find(*parent); known != belowProgram.end()) {
                below = known->second;
                break;
            }
            chain.push_back(*parent);
            current = *parent;
        }
        for (const Identity &id : chain)
            belowProgram.emplace(id, below);
        if (below)
            return true;
    }
    return false;
}

} // namespace

std::optional<std::vector<std::string>> programFolderNames(const QString &pathEntry)
{
    const QStringList parts = winpath::withSlashes(pathEntry).split(u'/');
    if (parts.size() < 2)
        return std::nullopt;
    // The file name is not part of what is deleted, but a "." or ".." there is no program's.
    if (parts.back() == u"." || parts.back() == u"..")
        return std::nullopt;
    std::vector<std::string> names;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (!isSingleFolderName(parts[i]))
            return std::nullopt;
        names.push_back(nativepath::encode(parts[i]));
    }
    return names;
}

RemovalPlan planRemoval(const QString &targetDir, const QString &pathEntry, const QStringList &otherEntries)
{
    RemovalPlan plan;
    const std::optional<std::vector<std::string>> names = programFolderNames(pathEntry);
    if (!names)
        return plan;
    plan.walk = Walk::down(nativepath::encode(targetDir), *names);
    plan.programPath = nativepath::encode(targetDir);
    for (const std::string &name : *names)
        plan.programPath = nativepath::join(plan.programPath, name);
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

bool removeProgramFolder(RemovalPlan &plan, const FolderDeleter &deleteFolder)
{
    if (!plan.allowed())
        return false;
    Walk &walk = plan.walk;
    const size_t level = plan.programLevel();
    if (!deleteFolder(walk.fd(level - 1), walk.fd(level), walk.name(level), walk.path(level)))
        return false;
    walk.release(level);
    if (plan.hasCategoryFolder())
        walk.removeIfEmpty(level - 1);
    return true;
}

} // namespace quenlo::confined
