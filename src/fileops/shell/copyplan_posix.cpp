/*
 * Plans a copy by walking the sources, and stores the result compactly: files that share a folder
 * can share one FolderPair, and each file keeps only offsets into its names. plan starts the
 * folder scans and pairs sources with destinations; planItem picks the parent folder as a root and
 * sets m_root, which the entries made below it then carry. planFolderContents recurses over the
 * scans, and planFile settles collisions before addFile stores the file. Afterwards CopyPlan::file
 * rebuilds full paths from an index. Nothing is written to disk here, and a failed outcome can
 * leave the plan partly filled.
 */
#include "copyplan.h"

#include "base/paths.h"
#include "base/system.h"
#include "nativefs.h"
#include "progress/progress.h"
#include "prompts.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>

namespace quenlo::shell {
namespace {

bool sameNode(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// Each call gets its own FolderScans, so no listing from an earlier plan is reused. With 4 allowed
// CPUs it is given 3, with 16 it is given 7 and with one it is given 0. Entries are appended to
// the plan, which is not cleared first.
Outcome CopyPlanner::plan(const CopyRequest &request, CopyPlan &plan)
{
    m_plan = &plan;
    m_confirm = request.confirm;
    // The walk itself takes one CPU.
    m_scans = std::make_unique<FolderScans>(std::clamp(allowedCpus() - 1, 0, 7));
    plan.confinedTo = nativepath::withoutTrailingSlashes(request.confinedTo);
    const auto &sources = request.sources;
    const auto &destinations = request.destinations;
    if (sources.empty())
        return noPaths(QCoreApplication::translate("Shell", "file to copy"));
    if (destinations.empty())
        return noPaths(QCoreApplication::translate("Shell", "destination"));

    std::vector<std::pair<std::string, std::string>> items;
    // Sources /a/x and /b/y with destinations /c/p and /d/q pair up by index when
    // multipleDestinations is set; without it two destinations are refused. A single destination
    // /d for both is taken as a folder and gives /d/x and /d/y.
    if (request.multipleDestinations && destinations.size() == sources.size()) {
        for (size_t i = 0; i < sources.size(); ++i)
            items.emplace_back(sources[i], destinations[i]);
    } else if (destinations.size() != 1) {
        return destinationCount(qsizetype(destinations.size()), qsizetype(sources.size()));
    } else if (sources.size() == 1) {
        items.emplace_back(sources[0], destinations[0]);
    } else {
        // Several sources go into one folder, each under its own name.
        const std::string folder = nativepath::withoutTrailingSlashes(destinations[0]);
        for (const auto &source : sources)
            items.emplace_back(
                source, nativepath::join(folder, nativepath::fileName(nativepath::withoutTrailingSlashes(source))));
    }

    for (const auto &[source, destination] : items) {
        Outcome outcome = planItem(nativepath::withoutTrailingSlashes(source),
                                   nativepath::withoutTrailingSlashes(destination), request.renameOnCollision);
        if (outcome.failed())
            return outcome;
    }
    return {};
}

Outcome CopyPlanner::planItem(const std::string &source, std::string destination, bool renameOnCollision)
{
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0)
        return readFailure(source, errno);
    const bool isFolder = S_ISDIR(st.st_mode);
    if (!isFolder && !S_ISREG(st.st_mode))
        return notFileOrFolder(source);

    struct stat existing {};
    bool exists = ::lstat(destination.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return writeFailure(destination, errno);
    if (exists && renameOnCollision) {
        std::string free = fs::freeName(destination, isFolder);
        if (free.empty())
            return writeFailure(destination, EEXIST);
        // The new name is taken as free, so the later checks against existing no longer apply:
        // neither a link nor the source itself at the old name is then refused.
        destination = std::move(free);
        exists = false;
    }
    if (isFolder && fs::holds(source, destination))
        return destinationInsideSource(source, destination);
    if (exists && S_ISLNK(existing.st_mode))
        return linkAtDestination(destination);

    // Several sources into one folder share it.
    std::string parentFolder = nativepath::parent(destination);
    // Only the last parent is compared. Destinations /d/a, /d/b, /e/c and /d/f therefore give the
    // roots /d, /e and /d again, with m_root 0, 0, 1 and 2. The two parent vectors grow together,
    // as one index serves both.
    if (m_plan->parentFolders.empty() || m_plan->parentFolders.back() != parentFolder) {
        struct stat folder {};
        const bool there = ::stat(parentFolder.c_str(), &folder) == 0;
        m_plan->parentIdentities.emplace_back(there ? folder.st_dev : 0, there ? folder.st_ino : 0);
        m_plan->parentFolders.push_back(std::move(parentFolder));
    }
    m_root = std::uint32_t(m_plan->parentFolders.size() - 1);
    if (!isFolder) {
        if (exists && sameNode(st, existing))
            return sameFile(source);
        return planFile(source, st, destination, exists ? &existing : nullptr);
    }
    if (exists && !S_ISDIR(existing.st_mode))
        return folderOntoFile(source, destination);
    const std::string relative = nativepath::fileName(destination);
    m_plan->folders.push_back(folderEntry(destination, relative, st, exists));
    m_path.assign(1, Node{st.st_dev, st.st_ino});
    return planFolderContents(source, destination, relative, exists);
}

Outcome CopyPlanner::planFolderContents(const std::string &source, const std::string &destination,
                                        const std::string &relative, bool destinationExists)
{
    if (m_progress.cancelRequested())
        return Outcome::cancelled();
    m_progress.startItem(source);

    // names, stats and statErrors run in parallel, with one index for each entry. A failed stat of
    // a child is reported only when the loop below reaches it.
    const FolderScan scan = m_scans->take(source);
    if (scan.error != 0)
        return readFailure(source, scan.error);
    // Its sub-folders are queued to be read ahead, the first one last, as the walk enters them.
    for (size_t i = scan.names.size(); i-- > 0;)
        if (scan.statErrors[i] == 0 && S_ISDIR(scan.stats[i].st_mode))
            m_scans->prefetch(nativepath::join(source, scan.names[i]));

    const std::string sourcePrefix = nativepath::join(source, "");
    const std::string destinationPrefix = nativepath::join(destination, "");
    for (size_t i = 0; i < scan.names.size(); ++i) {
        const std::string &name = scan.names[i];
        const std::string childSource = nativepath::join(source, name);
        const std::string childDestination = nativepath::join(destination, name);
        if (scan.statErrors[i] != 0)
            return readFailure(childSource, scan.statErrors[i]);
        const struct stat &st = scan.stats[i];

        struct stat existing {};
        bool exists = false;
        if (destinationExists) {
            exists = ::lstat(childDestination.c_str(), &existing) == 0;
            if (!exists && errno != ENOENT)
                return writeFailure(childDestination, errno);
            if (exists && S_ISLNK(existing.st_mode))
                return linkAtDestination(childDestination);
        }

        if (S_ISDIR(st.st_mode)) {
            // m_path holds the ancestors and not every folder seen, so a folder reached by two
            // separate links is copied twice, while a link to an ancestor cannot recurse for ever.
            const bool onPath = std::any_of(m_path.begin(), m_path.end(), [&](const Node &node) {
                return node.device == st.st_dev && node.inode == st.st_ino;
            });
            if (onPath)
                continue; // a link back up the tree: the folder is being copied already
            if (exists && !S_ISDIR(existing.st_mode))
                return folderOntoFile(childSource, childDestination);
            // The path from the root folder: with root /d and destination /d/x/y it is x/y.
            std::string childRelative = relative.empty() ? name : nativepath::join(relative, name);
            m_plan->folders.push_back(folderEntry(childDestination, childRelative, st, exists));
            m_path.push_back(Node{st.st_dev, st.st_ino});
            Outcome outcome = planFolderContents(childSource, childDestination, childRelative, exists);
            m_path.pop_back();
            if (outcome.failed())
                return outcome;
        } else if (S_ISREG(st.st_mode)) {
            if (exists && sameNode(st, existing))
                continue; // the destination already is this very file
            Outcome outcome =
                planFile(sourcePrefix, name, st, destinationPrefix, relative, name, exists ? &existing : nullptr);
            if (outcome.failed())
                return outcome;
        } else {
            return notFileOrFolder(childSource);
        }
    }
    return {};
}

// A subfolder between two files splits their pair: files a and z around a folder m with files of
// its own give a pair for the outer folder, one for m and a second one for the outer folder.
bool CopyPlan::addFile(const std::string &sourcePrefix, const std::string &destinationPrefix, std::string_view sourceName,
                       std::string_view destinationName, bool replaces, std::uint32_t root, const std::string &relative)
{
    // Files of one folder come one after another: they share the last pair.
    if (pairs.empty() || pairs.back().source != sourcePrefix || pairs.back().destination != destinationPrefix
        || pairs.back().root != root)
        pairs.push_back(FolderPair{sourcePrefix, destinationPrefix, {}, root, relative});
    std::string &names = pairs.back().names;
    // Counts both names and two NULs even if one name will be shared, so the offsets below fit in
    // 32 bits. The check comes before the append, and a refused file leaves names as it was.
    if (names.size() + sourceName.size() + destinationName.size() + 2 > UINT32_MAX || pairs.size() > UINT32_MAX)
        return false;
    PlannedFile file{std::uint32_t(pairs.size() - 1), std::uint32_t(names.size()), 0, replaces};
    names.append(sourceName).push_back('\0');
    // Equal names are stored once. With a.txt kept as a.txt and then b copied to c, the offsets
    // are 0 and 0, then 6 and 8, and names ends up 10 bytes long.
    if (destinationName == sourceName) {
        file.destinationName = file.sourceName;
    } else {
        file.destinationName = std::uint32_t(names.size());
        names.append(destinationName).push_back('\0');
    }
    files.push_back(file);
    return true;
}

// folder and name are views into this plan's pair, so they hold only while the plan lives and the
// pair's names are not appended to. index must be below files.size(); root stays -1 here.
FileToCopy CopyPlan::file(std::size_t index) const
{
    const PlannedFile &planned = files[index];
    const FolderPair &pair = pairs[planned.pair];
    const char *destinationName = pair.names.c_str() + planned.destinationName;
    FileToCopy file;
    file.source = pair.source + (pair.names.c_str() + planned.sourceName);
    file.destination = pair.destination + destinationName;
    file.replaces = planned.replaces;
    file.rootIndex = pair.root;
    file.folder = pair.relative;
    file.name = destinationName;
    return file;
}

Outcome CopyPlanner::planFile(const std::string &source, const struct stat &st, const std::string &destination,
                              const struct stat *existing)
{
    // /a/b.txt splits at 3 into /a/ and b.txt. The views point into the parameters, not into the
    // temporary prefixes, and the empty relative stands for the root folder itself.
    const size_t from = source.find_last_of('/') + 1; // 0 when there is no "/"
    const size_t to = destination.find_last_of('/') + 1;
    return planFile(source.substr(0, from), std::string_view(source).substr(from), st, destination.substr(0, to),
                    std::string(), std::string_view(destination).substr(to), existing);
}

Outcome CopyPlanner::planFile(const std::string &sourcePrefix, std::string_view sourceName, const struct stat &st,
                              const std::string &destinationPrefix, const std::string &relative,
                              std::string_view destinationName, const struct stat *existing)
{
    const bool replaces = existing != nullptr;
    // Joined only for a question or an error, so the usual file costs no extra path strings.
    const auto source = [&] { return sourcePrefix + std::string(sourceName); };
    const auto destination = [&] { return destinationPrefix + std::string(destinationName); };
    if (replaces) {
        if (S_ISDIR(existing->st_mode))
            return fileOntoFolder(source(), destination());
        if (m_confirm) {
            switch (m_prompts.confirmReplace(nativepath::decode(destination()))) {
            case ReplaceAnswer::Replace:
                break;
            case ReplaceAnswer::Skip:
                m_plan->skippedSome = true;
                return {};
            case ReplaceAnswer::CancelAll:
                return Outcome::cancelled();
            }
        }
    }
    // The size is added only once the file is stored; offsets running out is reported as
    // EOVERFLOW.
    if (!m_plan->addFile(sourcePrefix, destinationPrefix, sourceName, destinationName, replaces, m_root, relative))
        return readFailure(source(), EOVERFLOW);
    m_plan->totalBytes += qint64(st.st_size);
    return {};
}

PlannedFolder CopyPlanner::folderEntry(const std::string &destination, const std::string &relative,
                                       const struct stat &st, bool exists) const
{
    return PlannedFolder{destination, st.st_mode, st.st_atim, st.st_mtim, exists, m_root, relative};
}

} // namespace quenlo::shell
