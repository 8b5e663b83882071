#include "copyengine.h"

#include "filecopy.h"
#include "nativefs.h"
#include "progress/progress.h"

#include "base/system.h"
#include "base/paths.h"
#include "base/umask.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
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

namespace {

// The folder a planned folder is made in, opened below its root; consecutive folders mostly
// share one.
class ParentFolders {
public:
    explicit ParentFolders(const std::vector<fs::Fd> &roots)
        : m_roots(roots)
    {}

    // -1 with errno when it cannot be reached without following a link.
    int open(std::uint32_t root, std::string_view relative)
    {
        if (relative.empty())
            return m_roots[root].get();
        if (!m_fd.valid() || m_root != root || m_relative != relative) {
            m_fd = fs::Fd(fs::openBeneath(m_roots[root].get(), relative, O_PATH | O_DIRECTORY));
            m_root = root;
            m_relative = relative;
        }
        return m_fd.get();
    }

private:
    const std::vector<fs::Fd> &m_roots;
    fs::Fd m_fd;
    std::uint32_t m_root = 0;
    std::string m_relative;
};

Outcome unreachable(const std::string &path, int err)
{
    return err == ELOOP ? linkAtDestination(path) : folderFailure(path, err);
}

} // namespace

Outcome CopyEngine::execute(const CopyPlan &plan)
{
    m_progress.setTotals(plan.totalBytes, qint64(plan.files.size()));
    // The caller's folders, by path; all below them is reached by name from these.
    std::vector<fs::Fd> roots;
    roots.reserve(plan.parentFolders.size());
    for (size_t i = 0; i < plan.parentFolders.size(); ++i) {
        const std::string &folder = plan.parentFolders[i];
        if (int err = fs::makeFolders(folder))
            return folderFailure(folder, err);
        fs::Fd root(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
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
    Outcome outcome;
    std::vector<const PlannedFolder *> created;
    ParentFolders parents(roots);
    for (const auto &folder : plan.folders) {
        if (folder.exists)
            continue;
        const std::string_view relative = folder.relative;
        const size_t slash = relative.rfind('/');
        const std::string_view above = slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
        const std::string name(slash == std::string_view::npos ? relative : relative.substr(slash + 1));
        const int parent = parents.open(folder.root, above);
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
        if (there && S_ISDIR(st.st_mode))
            continue;
        outcome = there && S_ISLNK(st.st_mode) ? linkAtDestination(folder.destination)
                                               : folderFailure(folder.destination, err);
        break;
    }

    if (!outcome.failed())
        outcome = copyFiles(plan, roots);

    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        const PlannedFolder &folder = **it;
        const timespec times[2] = {folder.accessed, folder.modified};
        fs::Fd fd(fs::openBeneath(roots[folder.root].get(), folder.relative, O_RDONLY | O_DIRECTORY));
        const bool kept =
            fd.valid() && ::fchmod(fd.get(), fs::copiedMode(folder.mode)) == 0 && ::futimens(fd.get(), times) == 0;
        if (!kept && !outcome.failed())
            outcome = errno == ELOOP ? linkAtDestination(folder.destination) : writeFailure(folder.destination, errno);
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

Outcome CopyEngine::copyFiles(const CopyPlan &plan, const std::vector<fs::Fd> &roots)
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
                file.root = roots[file.rootIndex].get();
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
