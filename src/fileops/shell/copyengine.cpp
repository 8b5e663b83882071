#include "copyengine.h"

#include "filecopy.h"
#include "nativefs.h"
#include "progress.h"

#include "base/cpus.h"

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

Outcome CopyEngine::execute(const CopyPlan &plan)
{
    m_progress.setTotals(plan.totalBytes, qint64(plan.files.size()));
    for (const auto &folder : plan.parentFolders) {
        if (int err = fs::makeFolders(folder))
            return folderFailure(folder, err);
    }

    // Folders are made writable first and get their own bits and times once they are filled.
    Outcome outcome;
    std::vector<const PlannedFolder *> created;
    for (const auto &folder : plan.folders) {
        if (folder.exists)
            continue;
        if (::mkdir(folder.destination.c_str(), 0700) == 0) {
            created.push_back(&folder);
            continue;
        }
        const int err = errno;
        struct stat st {};
        if (err == EEXIST && ::stat(folder.destination.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        outcome = folderFailure(folder.destination, err);
        break;
    }

    if (!outcome.failed())
        outcome = copyFiles(plan);

    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        const PlannedFolder &folder = **it;
        const timespec times[2] = {folder.accessed, folder.modified};
        const bool kept = ::chmod(folder.destination.c_str(), fs::copiedMode(folder.mode)) == 0
                          && ::utimensat(AT_FDCWD, folder.destination.c_str(), times, 0) == 0;
        if (!kept && !outcome.failed())
            outcome = writeFailure(folder.destination, errno);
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

Outcome CopyEngine::copyFiles(const CopyPlan &plan)
{
    const auto &files = plan.files;
    FileCopyContext context{m_progress};
    context.chunkBytes = m_tuning.chunkBytes;
    context.umask = fs::currentUmask();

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
                Outcome outcome = copier.copy(plan.file(i));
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
