/*
 * Turns a copy request into a list of folders to make and files to write, without writing anything
 * itself. plan pairs each source with a destination, and planItem settles collisions for that
 * pair; a folder is then walked depth first by planFolderContents, which passes its files to
 * planFile. The results are appended to the caller's plan through m_plan, while m_path holds the
 * folders from the item's top down to the one being read. The first failed outcome ends the
 * planning and can leave the plan partly filled.
 */
#include "copyplan.h"

#include "base/paths.h"
#include "nativefs.h"
#include "progress.h"
#include "prompts.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>

namespace quenlo::shell {
namespace {

struct DirCloser {
    void operator()(DIR *dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Inode numbers repeat across devices, so both fields must match. Two hard links to one file count
// as the same node.
bool sameNode(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

Outcome CopyPlanner::plan(const CopyRequest &request, CopyPlan &plan)
{
    m_plan = &plan;
    m_confirm = request.confirm;
    const auto &sources = request.sources;
    const auto &destinations = request.destinations;
    if (sources.empty())
        return noPaths(QStringLiteral("file to copy"));
    if (destinations.empty())
        return noPaths(QStringLiteral("destination"));

    std::vector<std::pair<std::string, std::string>> items;
    // Pairing by index needs both the flag and equal counts. With the flag set, three sources and
    // one destination still go into that one folder, while three sources and two destinations are
    // refused.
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
            items.emplace_back(source, nativepath::join(folder, nativepath::fileName(nativepath::withoutTrailingSlashes(source))));
    }

    for (const auto &[source, destination] : items) {
        Outcome outcome = planItem(nativepath::withoutTrailingSlashes(source), nativepath::withoutTrailingSlashes(destination),
                                   request.renameOnCollision);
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
    // lstat, so a link at the destination counts as existing even when its target is gone. Only
    // ENOENT means the name is free; after another error that can't be known.
    bool exists = ::lstat(destination.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return writeFailure(destination, errno);
    if (exists && renameOnCollision) {
        std::string free = fs::freeName(destination, isFolder);
        if (free.empty())
            return writeFailure(destination, EEXIST);
        // From here the item counts as new, so copying a file onto itself with renaming on gives a
        // second copy and not the sameFile refusal.
        destination = std::move(free);
        exists = false;
    }
    if (isFolder && fs::holds(source, destination))
        return destinationInsideSource(source, destination);

    m_plan->parentFolders.push_back(nativepath::parent(destination));
    if (!isFolder) {
        if (exists && sameNode(st, existing))
            return sameFile(source);
        return planFile(source, st, destination, exists ? &existing : nullptr);
    }
    if (exists && !S_ISDIR(existing.st_mode))
        return folderOntoFile(source, destination);
    m_plan->folders.push_back(folderEntry(destination, st, exists));
    m_path.assign(1, Node{st.st_dev, st.st_ino});
    return planFolderContents(source, destination, exists);
}

Outcome CopyPlanner::planFolderContents(const std::string &source, const std::string &destination,
                                        bool destinationExists)
{
    if (m_progress.cancelRequested())
        return Outcome::cancelled();
    m_progress.startItem(source);

    DirHandle dir(::opendir(source.c_str()));
    if (!dir)
        return readFailure(source, errno);
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before each call because the code in between may set it.
    errno = 0;
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
        errno = 0;
    }
    if (errno != 0)
        return readFailure(source, errno);
    // A stable order: the same tree is always copied the same way.
    std::sort(names.begin(), names.end());

    const int dirFd = ::dirfd(dir.get());
    for (const auto &name : names) {
        const std::string childSource = nativepath::join(source, name);
        const std::string childDestination = nativepath::join(destination, name);
        struct stat st {};
        // Flag 0 follows links, as stat does for the top item, so a linked file is planned with
        // its target's type and size. A link with no target fails here and ends the planning.
        if (::fstatat(dirFd, name.c_str(), &st, 0) != 0)
            return readFailure(childSource, errno);

        struct stat existing {};
        bool exists = false;
        // A folder still to be made can hold nothing, so its children need no lookup.
        if (destinationExists) {
            exists = ::lstat(childDestination.c_str(), &existing) == 0;
            if (!exists && errno != ENOENT)
                return writeFailure(childDestination, errno);
        }

        if (S_ISDIR(st.st_mode)) {
            // Only the folders on the way down to this one are compared. In a/b, a link to a is
            // skipped, but two links side by side to another folder are both walked and copied in
            // full.
            const bool onPath = std::any_of(m_path.begin(), m_path.end(), [&](const Node &node) {
                return node.device == st.st_dev && node.inode == st.st_ino;
            });
            if (onPath)
                continue; // a link back up the tree: the folder is being copied already
            if (exists && !S_ISDIR(existing.st_mode))
                return folderOntoFile(childSource, childDestination);
            m_plan->folders.push_back(folderEntry(childDestination, st, exists));
            m_path.push_back(Node{st.st_dev, st.st_ino});
            Outcome outcome = planFolderContents(childSource, childDestination, exists);
            m_path.pop_back();
            if (outcome.failed())
                return outcome;
        } else if (S_ISREG(st.st_mode)) {
            if (exists && sameNode(st, existing))
                continue; // the destination already is this very file
            Outcome outcome = planFile(childSource, st, childDestination, exists ? &existing : nullptr);
            if (outcome.failed())
                return outcome;
        } else {
            return notFileOrFolder(childSource);
        }
    }
    return {};
}

Outcome CopyPlanner::planFile(const std::string &source, const struct stat &st,
                              const std::string &destination, const struct stat *existing)
{
    const bool replaces = existing != nullptr;
    if (replaces) {
        // A folder in the way is refused even when m_confirm is off, and before a question is
        // asked.
        if (S_ISDIR(existing->st_mode))
            return fileOntoFolder(source, destination);
        if (m_confirm) {
            switch (m_prompts.confirmReplace(displayPath(destination))) {
            case ReplaceAnswer::Replace:
                break;
            case ReplaceAnswer::Skip:
                // A skip is a success: the file gets no entry and its size stays out of
                // totalBytes.
                m_plan->skippedSome = true;
                return {};
            case ReplaceAnswer::CancelAll:
                return Outcome::cancelled();
            }
        }
    }
    m_plan->files.push_back(PlannedFile{source, destination, qint64(st.st_size), replaces});
    m_plan->totalBytes += qint64(st.st_size);
    return {};
}

PlannedFolder CopyPlanner::folderEntry(const std::string &destination, const struct stat &st, bool exists) const
{
    return PlannedFolder{destination, st.st_mode, st.st_atim, st.st_mtim, exists};
}

} // namespace quenlo::shell
