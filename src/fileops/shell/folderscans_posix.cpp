#include "folderscans.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <system_error>

namespace quenlo::shell {
namespace {

// Entries read ahead and not yet taken, at most: a walk on a million files holds about a
// megabyte more, and more ahead measured no faster.
constexpr size_t kMostAhead = 4096;

} // namespace

FolderScans::FolderScans(int threads)
    : m_mostThreads(threads)
{}

FolderScans::~FolderScans()
{
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
        m_pending.clear();
    }
    m_wake.notify_all();
    for (auto &thread : m_threads)
        thread.join();
}

void FolderScans::prefetch(const std::string &folder)
{
    // Started at the first folder below another: a copy of a few files pays for no thread.
    if (m_mostThreads > 0 && m_threads.empty()) {
        try {
            for (int i = 0; i < m_mostThreads; ++i)
                m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
            // fewer threads then: take() reads what none took
        }
        m_mostThreads = 0;
    }
    if (m_threads.empty())
        return;
    {
        std::lock_guard guard(m_lock);
        if (!m_slots.try_emplace(folder, std::make_shared<Slot>()).second)
            return;
        m_pending.push_back(folder);
        m_idle = false;
    }
    m_wake.notify_one();
}

FolderScan FolderScans::take(const std::string &folder)
{
    std::unique_lock guard(m_lock);
    const auto found = m_slots.find(folder);
    if (found == m_slots.end()) {
        guard.unlock();
        return scan(folder);
    }
    const std::shared_ptr<Slot> slot = found->second;
    m_slots.erase(found);
    if (!slot->started) {
        // Still queued: read it here rather than wait for a thread to get to it.
        slot->started = true;
        guard.unlock();
        return scan(folder);
    }
    m_done.wait(guard, [&] { return slot->done; });
    // The threads wait while too much is ahead, and go on once half of it is taken: waking
    // them at every folder would cost more than they save.
    if (m_ahead >= kMostAhead)
        m_held = true;
    m_ahead -= slot->result.names.size();
    const bool wake = m_held && m_ahead < kMostAhead / 2;
    if (wake)
        m_held = false;
    guard.unlock();
    if (wake)
        m_wake.notify_all();
    return std::move(slot->result);
}

std::shared_ptr<FolderScans::Slot> FolderScans::nextForAThread(std::string &folder)
{
    // Folders taken or read meanwhile leave their names behind at the back.
    const auto stale = [&](const std::string &name) {
        const auto found = m_slots.find(name);
        return found == m_slots.end() || found->second->started;
    };
    while (!m_pending.empty() && stale(m_pending.back()))
        m_pending.pop_back();
    // The last is the walk's next, which it reads itself; the one before is needed soonest after.
    for (auto at = m_pending.end() - (m_pending.empty() ? 0 : 1); at != m_pending.begin();) {
        --at;
        if (stale(*at))
            continue;
        folder = std::move(*at);
        m_pending.erase(at);
        std::shared_ptr<Slot> slot = m_slots.at(folder);
        slot->started = true;
        return slot;
    }
    return nullptr;
}

void FolderScans::work()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [&] { return m_stopping || (m_pending.size() > 1 && m_ahead < kMostAhead); });
        if (m_stopping)
            return;
        std::string folder;
        const std::shared_ptr<Slot> slot = nextForAThread(folder);
        if (!slot) {
            m_idle = true;
            m_wake.wait(guard, [&] { return m_stopping || !m_idle; });
            continue;
        }
        guard.unlock();
        FolderScan result = scan(folder);
        guard.lock();
        m_ahead += result.names.size();
        slot->result = std::move(result);
        slot->done = true;
        m_done.notify_all();
    }
}

FolderScan FolderScans::scan(const std::string &folder)
{
    FolderScan scan;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        scan.error = errno;
        if (fd >= 0)
            ::close(fd);
        return scan;
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
        errno = 0;
    }
    if (errno != 0) {
        scan.error = errno;
        ::closedir(dir);
        return scan;
    }
    // A stable order: the same tree is always walked the same way.
    std::sort(names.begin(), names.end());
    scan.stats.resize(names.size());
    scan.statErrors.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        if (::fstatat(::dirfd(dir), names[i].c_str(), &scan.stats[i], 0) != 0)
            scan.statErrors[i] = errno;
    ::closedir(dir);
    scan.names = std::move(names);
    return scan;
}

} // namespace quenlo::shell
