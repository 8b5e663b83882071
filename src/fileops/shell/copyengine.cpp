#include "copyengine.h"

#include "filecopy.h"
#include "nativefs.h"
#include "progress/progress.h"

#include "base/cpus.h"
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
    std::uint32_t root = 0;
    std::string name;
    const PlannedFolder *folder = nullptr;
    tempfile::TempFolder temp;
};

// Where a path below a root is reached from: its landing's temporary folder when it lies in one.
class CopyPlaces {
public:
    CopyPlaces(const std::vector<fs::Fd> &roots, const std::deque<Landing> &landings)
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
        for (const Landing &landing : m_landings)
            if (landing.root == root && landing.name == first)
                return {landing.temp.fd(),
                        slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1), true};
        return {m_roots[root].get(), relative, false};
    }

private:
    const std::vector<fs::Fd> &m_roots;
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

Outcome rootsStillInPlace(const CopyPlan &plan, int confinement, const std::vector<fs::Fd> &roots)
{
    for (size_t i = 0; i < roots.size(); ++i) {
        const std::string &folder = plan.parentFolders[i];
        const fs::Fd now(fs::openBeneath(confinement, *belowConfinement(plan, folder), O_PATH | O_DIRECTORY));
        struct stat there {
        }, held{};
        if (!now.valid() || ::fstat(now.get(), &there) != 0 || ::fstat(roots[i].get(), &held) != 0
            || there.st_dev != held.st_dev || there.st_ino != held.st_ino)
            return destinationMoved(folder);
    }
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
    std::vector<fs::Fd> roots;
    roots.reserve(plan.parentFolders.size());
    for (size_t i = 0; i < plan.parentFolders.size(); ++i) {
        const std::string &folder = plan.parentFolders[i];
        fs::Fd root;
        if (confinement.valid()) {
            const std::optional<std::string_view> below = belowConfinement(plan, folder);
            if (!below)
                return linkAtDestination(folder);
            root = fs::Fd(fs::makeFoldersBeneath(confinement.get(), *below));
            if (!root.valid())
                return unreachable(folder, errno);
        } else {
            if (int err = fs::makeFolders(folder))
                return folderFailure(folder, err);
            root = fs::Fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        }
        struct stat st {};
        if (!root.valid() || ::fstat(root.get(), &st) != 0)
            return folderFailure(folder, errno);
        const auto [device, inode] =
            i < plan.parentIdentities.size() ? plan.parentIdentities[i] : std::pair<dev_t, ino_t>{};
        if (inode != 0 && (st.st_dev != device || st.st_ino != inode))
            return destinationReplaced(folder);
        roots.push_back(std::move(root));
    }

    // Folders are made writable first and get their own bits and times once they are filled.
    // What fails, is cancelled or stopped takes the new folders' temporaries with it.
    Outcome outcome;
    std::deque<Landing> landings;
    std::vector<const PlannedFolder *> created;
    const CopyPlaces places(roots, landings);
    ParentFolders parents;
    // Per root: -1 not known yet, else whether a folder renamed there keeps its contents.
    std::vector<int> landsWhole(roots.size(), -1);
    for (const auto &folder : plan.folders) {
        if (folder.exists)
            continue;
        if (isTopFolder(folder) && landsWhole[folder.root] < 0)
            landsWhole[folder.root] = tempfile::renamedFoldersKeepTheirContents(roots[folder.root].get()) ? 1 : 0;
        if (isTopFolder(folder) && landsWhole[folder.root] == 1) {
            Landing &landing = landings.emplace_back();
            landing.root = folder.root;
            landing.name = folder.relative;
            landing.folder = &folder;
            if (const int err = landing.temp.create(roots[folder.root].get(), folder.relative, 0700)) {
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
                              && ::fstatat(roots[landing.root].get(), landing.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                              && S_ISLNK(st.st_mode);
            if (err == ELOOP) // its temporary was moved away or replaced
                outcome = destinationMoved(landing.folder->destination);
            else
                outcome = link ? linkAtDestination(landing.folder->destination)
                               : writeFailure(landing.folder->destination, err);
        }
    }

    if (!outcome.failed() && plan.skippedSome)
        outcome.aborted = true;
    return outcome;
}

// With 12 allowed CPUs, no tuning and 3 files the result is min(12, 8) = 8, then 3. An empty plan
// still gives 1, as copyFiles divides by this number.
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
