#include "copyengine.h"

#include "filecopy.h"
#include "nativefs.h"
#include "progress/progress.h"

#include "base/system.h"
#include "base/tempfolder.h"
#include "base/paths.h"
#include "base/umask.h"

#include <algorithm>
#include <deque>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace quenlo::shell {

Outcome CopyEngine::run(const CopyRequest &request)
{
    CopyPlan plan;
    Outcome planned = CopyPlanner(m_prompts, m_progress).plan(request, plan);
    if (planned.failed())
        return planned;
    return execute(plan);
}

// A new folder of the copy, made under a temporary name beside its own and renamed into place
// once it is whole, so that its name never holds half a copy.
struct Landing {
    int parent = -1; // the folder it lands in
    std::uint32_t root = 0;
    std::string name;
    std::string destination; // for the messages
    tempfile::TempFolder temp;
};

// The plan's parent folders, held open.
struct CopyRoots {
    std::vector<fs::Fd> held;
    // Of each, the deepest folder that was already there, and its path below the confining folder.
    std::vector<fs::Fd> anchors;
    std::vector<std::string> anchorPaths;
    std::vector<bool> inLanding; // made inside a new folder that lands whole
};

// Where a path below a root is reached from: its landing's temporary folder when it lies in one.
class CopyPlaces {
public:
    CopyPlaces(const CopyRoots &roots, const std::deque<Landing> &landings)
        : m_roots(roots)
        , m_landings(landings)
    {}

    struct Place {
        int folder = -1;
        std::string_view relative;
        bool landing = false;
    };

    Place find(std::uint32_t root, std::string_view relative) const
    {
        const size_t slash = relative.find('/');
        const std::string_view first = relative.substr(0, slash);
        if (m_roots.inLanding[root])
            return {m_roots.held[root].get(), relative, true};
        for (const Landing &landing : m_landings)
            if (landing.parent == m_roots.held[root].get() && landing.name == first)
                return {landing.temp.fd(),
                        slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1), true};
        return {m_roots.held[root].get(), relative, false};
    }

private:
    const CopyRoots &m_roots;
    const std::deque<Landing> &m_landings;
};

namespace {

// The folder a planned folder is made in; consecutive folders mostly share one.
class ParentFolders {
public:
    // -1 with errno when it cannot be reached without following a link.
    int open(int base, std::string_view relative)
    {
        if (relative.empty())
            return base;
        if (!m_fd.valid() || m_base != base || m_relative != relative) {
            m_fd = fs::Fd(fs::openBeneath(base, relative, O_PATH | O_DIRECTORY));
            m_base = base;
            m_relative = relative;
        }
        return m_fd.get();
    }

private:
    fs::Fd m_fd;
    int m_base = -1;
    std::string m_relative;
};

Outcome unreachable(const std::string &path, int err)
{
    return err == ELOOP ? linkAtDestination(path) : folderFailure(path, err);
}

// A parent folder's path below the plan's confining folder; none when it does not lie there.
std::optional<std::string_view> belowConfinement(const CopyPlan &plan, std::string_view folder)
{
    const std::string &root = plan.confinedTo;
    if (folder == root)
        return std::string_view();
    if (!nativepath::isAtOrInside(folder, root))
        return std::nullopt;
    return folder.substr(root == "/" ? 1 : root.size() + 1);
}

Outcome rootsStillInPlace(const CopyPlan &plan, int confinement, const CopyRoots &roots)
{
    for (size_t i = 0; i < roots.anchors.size(); ++i) {
        const fs::Fd now(fs::openBeneath(confinement, roots.anchorPaths[i], O_PATH | O_DIRECTORY));
        struct stat there {
        }, held{};
        if (!now.valid() || ::fstat(now.get(), &there) != 0 || ::fstat(roots.anchors[i].get(), &held) != 0
            || there.st_dev != held.st_dev || there.st_ino != held.st_ino)
            return destinationMoved(plan.parentFolders[i]);
    }
    return {};
}

// "a//b/./c" -> {"a", "b", "c"}; a ".." stays, for the walk to refuse.
std::vector<std::string> namesOf(std::string_view path)
{
    std::vector<std::string> names;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty() && name != ".")
            names.emplace_back(name);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return names;
}

std::string joined(const std::vector<std::string> &names, size_t from)
{
    std::string path;
    for (size_t i = from; i < names.size(); ++i)
        path += (path.empty() ? "" : "/") + names[i];
    return path;
}

// Opens the parent folder `i` of the plan, making what is missing of it. Below a confining
// folder it is walked down by name; else its deepest existing folder is opened by path. A
// single destination's missing folders land whole: the first of them is a temporary folder.
Outcome openRoot(const CopyPlan &plan, size_t i, int confinement, CopyRoots &roots, std::deque<Landing> &landings)
{
    const std::string &folder = plan.parentFolders[i];
    fs::Fd anchor;
    std::string anchorPath;
    std::vector<std::string> missing;
    if (confinement >= 0) {
        const std::optional<std::string_view> below = belowConfinement(plan, folder);
        if (!below)
            return linkAtDestination(folder);
        anchor = fs::Fd(::fcntl(confinement, F_DUPFD_CLOEXEC, 0));
        for (const std::string &name : namesOf(*below)) {
            if (!missing.empty()) {
                missing.push_back(name);
                continue;
            }
            fs::Fd next(fs::openBeneathByNames(anchor.get(), name, O_PATH | O_DIRECTORY));
            if (!next.valid() && errno != ENOENT)
                return unreachable(folder, errno);
            if (!next.valid()) {
                missing.push_back(name);
                continue;
            }
            anchor = std::move(next);
            anchorPath += (anchorPath.empty() ? "" : "/") + name;
        }
    } else {
        std::string there = folder;
        struct stat st {};
        while (::stat(there.c_str(), &st) != 0 && errno == ENOENT && nativepath::parent(there) != there) {
            missing.insert(missing.begin(), nativepath::fileName(there));
            there = nativepath::parent(there);
        }
        anchor = fs::Fd(::open(there.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (!anchor.valid())
        return folderFailure(folder, errno);

    fs::Fd root;
    bool inLanding = false;
    if (missing.empty()) {
        root = fs::Fd(::fcntl(anchor.get(), F_DUPFD_CLOEXEC, 0));
    } else if (plan.parentFolders.size() == 1 && tempfile::renamedFoldersKeepTheirContents(anchor.get())) {
        Landing &landing = landings.emplace_back();
        landing.parent = anchor.get();
        landing.root = std::uint32_t(i);
        landing.name = missing[0];
        landing.destination = folder;
        for (size_t up = 1; up < missing.size(); ++up)
            landing.destination = nativepath::parent(landing.destination);
        if (const int err = landing.temp.create(anchor.get(), missing[0], 0777))
            return folderFailure(landing.destination, err);
        root = fs::Fd(fs::makeFoldersBeneath(landing.temp.fd(), joined(missing, 1)));
        inLanding = true;
    } else {
        root = fs::Fd(fs::makeFoldersBeneath(anchor.get(), joined(missing, 0)));
    }
    if (!root.valid())
        return unreachable(folder, errno);
    struct stat st {};
    if (::fstat(root.get(), &st) != 0)
        return folderFailure(folder, errno);
    const auto [device, inode] = i < plan.parentIdentities.size() ? plan.parentIdentities[i] : std::pair<dev_t, ino_t>{};
    if (inode != 0 && (st.st_dev != device || st.st_ino != inode))
        return destinationReplaced(folder);
    roots.held.push_back(std::move(root));
    roots.anchors.push_back(std::move(anchor));
    roots.anchorPaths.push_back(std::move(anchorPath));
    roots.inLanding.push_back(inLanding);
    return {};
}

bool isTopFolder(const PlannedFolder &folder)
{
    return folder.relative.find('/') == std::string::npos;
}

} // namespace

Outcome CopyEngine::execute(const CopyPlan &plan)
{
    m_progress.setTotals(plan.totalBytes, qint64(plan.files.size()));
    // The caller's folders, by path; all below them is reached by name from these.
    // With a confining folder, only that one is opened by path, and the rest from it by name.
    fs::Fd confinement;
    if (!plan.confinedTo.empty()) {
        confinement = fs::Fd(::open(plan.confinedTo.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!confinement.valid())
            return folderFailure(plan.confinedTo, errno);
    }
    // Landings are made first where missing parent folders land whole, and land last; they go
    // before the folders they are made in are closed.
    CopyRoots roots;
    std::deque<Landing> landings;
    for (size_t i = 0; i < plan.parentFolders.size(); ++i) {
        if (Outcome opened = openRoot(plan, i, confinement.valid() ? confinement.get() : -1, roots, landings);
            opened.failed())
            return opened;
    }

    // Folders are made writable first and get their own bits and times once they are filled.
    // What fails, is cancelled or stopped takes the new folders' temporaries with it.
    Outcome outcome;
    std::vector<const PlannedFolder *> created;
    const CopyPlaces places(roots, landings);
    ParentFolders parents;
    // Per root: -1 not known yet, else whether a folder renamed there keeps its contents.
    // A new folder inside one that lands whole is simply made.
    std::vector<int> landsWhole(roots.held.size(), -1);
    for (size_t i = 0; i < roots.held.size(); ++i)
        if (roots.inLanding[i])
            landsWhole[i] = 0;
    for (const auto &folder : plan.folders) {
        if (folder.exists)
            continue;
        const int root = roots.held[folder.root].get();
        if (isTopFolder(folder) && landsWhole[folder.root] < 0)
            landsWhole[folder.root] = tempfile::renamedFoldersKeepTheirContents(root) ? 1 : 0;
        if (isTopFolder(folder) && landsWhole[folder.root] == 1) {
            Landing &landing = landings.emplace_back();
            landing.parent = root;
            landing.root = folder.root;
            landing.name = folder.relative;
            landing.destination = folder.destination;
            if (const int err = landing.temp.create(root, folder.relative, 0700)) {
                landings.pop_back();
                outcome = folderFailure(folder.destination, err);
                break;
            }
            created.push_back(&folder);
            continue;
        }
        const std::string_view relative = folder.relative;
        const size_t slash = relative.rfind('/');
        const std::string name(relative.substr(slash + 1));
        const CopyPlaces::Place above =
            places.find(folder.root, slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash));
        const int parent = parents.open(above.folder, above.relative);
        if (parent < 0) {
            outcome = unreachable(nativepath::parent(folder.destination), errno);
            break;
        }
        if (::mkdirat(parent, name.c_str(), 0700) == 0) {
            created.push_back(&folder);
            continue;
        }
        const int err = errno;
        struct stat st {};
        const bool there = err == EEXIST && ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (there && S_ISDIR(st.st_mode) && !above.landing)
            continue;
        outcome = there && S_ISLNK(st.st_mode) ? linkAtDestination(folder.destination)
                                               : folderFailure(folder.destination, err);
        break;
    }

    if (!outcome.failed())
        outcome = copyFiles(plan, places);

    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        const PlannedFolder &folder = **it;
        const timespec times[2] = {folder.accessed, folder.modified};
        const CopyPlaces::Place place = places.find(folder.root, folder.relative);
        fs::Fd fd(fs::openBeneath(place.folder, place.relative, O_RDONLY | O_DIRECTORY));
        int err = fd.valid() ? fs::setPermissions(fd.get(), fs::copiedMode(folder.mode)) : errno;
        if (err == 0 && ::futimens(fd.get(), times) != 0)
            err = errno;
        if (err != 0 && !outcome.failed())
            outcome = err == ELOOP ? linkAtDestination(folder.destination) : writeFailure(folder.destination, err);
    }

    // Nothing lands in a folder that was moved away or had a link put on its way meanwhile.
    if (!outcome.failed() && confinement.valid())
        outcome = rootsStillInPlace(plan, confinement.get(), roots);

    for (Landing &landing : landings) {
        if (outcome.failed())
            break;
        if (const int err = landing.temp.land()) {
            struct stat st {};
            const bool link = err == EEXIST
                              && ::fstatat(landing.parent, landing.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                              && S_ISLNK(st.st_mode);
            if (err == ELOOP) // its temporary was moved away or replaced
                outcome = destinationMoved(landing.destination);
            else
                outcome = link ? linkAtDestination(landing.destination) : writeFailure(landing.destination, err);
        }
    }

    if (!outcome.failed() && plan.skippedSome)
        outcome.aborted = true;
    return outcome;
}

int CopyEngine::threadCount(size_t files) const
{
    // Never more threads than the CPUs the process may run on: more only contend.
    int threads = std::min(allowedCpus(), 8);
    if (m_tuning.threads > 0)
        threads = std::min(threads, m_tuning.threads);
    return int(std::min<size_t>(size_t(threads), std::max<size_t>(files, 1)));
}

Outcome CopyEngine::copyFiles(const CopyPlan &plan, const CopyPlaces &places)
{
    const auto &files = plan.files;
    FileCopyContext context{m_progress};
    context.chunkBytes = m_tuning.chunkBytes;
    context.umask = currentUmask();

    const int threads = threadCount(files.size());
    // Neighbouring files share a folder: a thread takes a run of them at a time.
    const size_t batch = std::clamp<size_t>(files.size() / (size_t(threads) * 16), 1, 64);
    std::atomic<size_t> next{0};
    std::atomic<size_t> copied{0};
    std::mutex failureLock;
    Outcome failure;

    auto work = [&] {
        FileCopier copier(context);
        while (!context.stopping()) {
            const size_t first = next.fetch_add(batch, std::memory_order_relaxed);
            if (first >= files.size())
                return;
            const size_t last = std::min(files.size(), first + batch);
            for (size_t i = first; i < last && !context.stopping(); ++i) {
                FileToCopy file = plan.file(i);
                const CopyPlaces::Place place = places.find(file.rootIndex, file.folder);
                file.root = place.folder;
                file.folder = place.relative;
                file.direct = place.landing;
                Outcome outcome = copier.copy(file);
                if (!outcome.failed()) {
                    copied.fetch_add(1, std::memory_order_relaxed);
                } else if (outcome.code != result::Cancelled) {
                    std::lock_guard lock(failureLock);
                    if (!failure.failed())
                        failure = std::move(outcome);
                    context.stop.store(true);
                }
            }
        }
    };

    std::vector<std::thread> helpers;
    try {
        for (int i = 1; i < threads; ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error &) {
        // fewer threads then
    }
    work();
    for (auto &helper : helpers)
        helper.join();

    if (failure.failed())
        return failure;
    if (copied.load() != files.size())
        return Outcome::cancelled();
    return {};
}

} // namespace quenlo::shell
