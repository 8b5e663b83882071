/*
 * Walks a source folder tree depth first and collects the names and paths that break the disc's
 * rules. offendingSourceNames sets up one Walker and starts it at the top; each level checks its
 * own names first and then descends, with the relative and destination paths moving down in step.
 * The result and the set of folders being walked are shared by the whole recursion.
 */
#include "sourcenames.h"

#include "discnames/discnames.h"
#include "discnames/samename.h"
#include "programrules.h"

#include "base/paths.h"

#include "sourcenames_platform.h"

#include <set>
#include <utility>
#include <vector>

namespace quenlo {
namespace {

std::u16string utf16(const QString &text)
{
    return std::u16string(QStringView(text).utf16(), size_t(text.size()));
}

class Walker {
public:
    Walker(qsizetype prefix, int shown, const std::function<bool(const std::string &)> &visit)
        : m_prefix(prefix)
        , m_shown(shown)
        , m_visit(visit)
    {}

    // Returns false when visit asked to stop, here or further down; a folder that cannot be
    // identified or listed gives true, so the walk goes on with its siblings.
    bool walk(const std::string &native, const QString &relative, const std::string &destination)
    {
        if (m_visit && !m_visit(native))
            return false;
        // The set holds just the folders from the top down to here: a link back to a parent fails
        // to insert and ends the loop, while two sibling links to one folder are both walked.
        sourcewalk::FolderId self;
        if (!sourcewalk::folderId(native, self) || !m_onPath.insert(self).second)
            return true;
        std::vector<std::string> names;
        if (!sourcewalk::listNames(native, names)) {
            m_onPath.erase(self);
            return true; // the copy reports what it cannot read
        }
        QStringList there; // what the destination already holds here
        std::vector<std::string> held;
        if (!destination.empty() && sourcewalk::listNames(destination, held))
            for (const std::string &name : held)
                there << nativepath::decode(name);

        QStringList kept;
        QStringList keptPaths;
        std::vector<std::string> folders;
        QStringList folderPaths;
        for (const std::string &name : names) {
            const QString qname = nativepath::decode(name);
            const QString path = relative.isEmpty() ? qname : relative + u'/' + qname;
            // A name refused here or by the length check below is neither compared with its
            // siblings nor entered.
            if (const discnames::NameFault fault = discnames::nameFault(utf16(qname));
                fault != discnames::NameFault::None) {
                offend(path, nameRule(fault));
                continue;
            }
            // The first argument is the length down to the parent: prefix 20 and relative "bin/x"
            // give 20 + 1 + 5 = 26.
            if (discnames::pathTooLong(size_t(m_prefix + (relative.isEmpty() ? 0 : 1 + relative.size())),
                                       size_t(qname.size()))) {
                offend(path, QStringLiteral("путь на диске длиннее %1 знаков").arg(discnames::MaxPathLength));
                continue;
            }
            // An identical spelling is skipped; a clash is reported, but the name is still kept
            // and walked.
            for (const QString &existing : there)
                if (existing != qname && discnames::sameDiscName(existing, qname))
                    offend(path,
                           QStringLiteral("на диске уже есть «%1»: совпадает без учёта регистра букв").arg(existing));
            kept << qname;
            keptPaths << path;
            std::string child = nativepath::join(native, name);
            if (sourcewalk::isFolder(child)) {
                folders.push_back(std::move(child));
                folderPaths << path;
            }
        }
        // The first name of a group is the reference, so three clashing names give two offences.
        for (const std::vector<size_t> &group : discnames::nameCollisions(kept))
            for (size_t i = 1; i < group.size(); ++i)
                offend(keptPaths[qsizetype(group[i])],
                       QStringLiteral("совпадает с «%1» без учёта регистра букв").arg(keptPaths[qsizetype(group[0])]));
        for (size_t i = 0; i < folders.size(); ++i) {
            const std::string below =
                destination.empty() ? std::string() : destination + '/' + nativepath::fileName(folders[i]);
            if (!walk(folders[i], folderPaths[qsizetype(i)], below))
                return false;
        }
        m_onPath.erase(self);
        return true;
    }

    SourceNames result;

private:
    void offend(const QString &path, const QString &rule)
    {
        // With shown 5 and 8 offences, 5 lines are kept and count ends at 8.
        if (result.offences.size() < m_shown)
            result.offences << QStringLiteral("%1 — %2").arg(path, rule);
        ++result.count;
    }

    qsizetype m_prefix;
    int m_shown;
    // Held by reference: the caller's function must outlive the walker.
    const std::function<bool(const std::string &)> &m_visit;
    std::set<sourcewalk::FolderId> m_onPath;
};

} // namespace

SourceNames offendingSourceNames(const QString &folder, qsizetype discPrefixLength, int shown,
                                 const std::function<bool(const std::string &)> &visit, const QString &destination)
{
    Walker walker(discPrefixLength, shown, visit);
    walker.result.cancelled = !walker.walk(nativepath::encode(folder), QString(),
                                           destination.isEmpty() ? std::string() : nativepath::encode(destination));
    return walker.result;
}

} // namespace quenlo
