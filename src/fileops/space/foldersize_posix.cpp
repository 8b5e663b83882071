#include "foldersize.h"

#include "base/tempfile.h"
#include "base/system.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo {
namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr std::size_t kListingBuffer = std::size_t(64) * 1024;
// "../" repeated this often still fits in PATH_MAX.
constexpr std::size_t kMaxLevelsUp = 1000;
// Small folders are counted on the calling thread alone; helpers start after this many folders.
constexpr int kFoldersBeforeHelpers = 32;
constexpr int kMostThreads = 8;
// A folder handed to another thread is opened by its path below the counted folder.
constexpr std::size_t kLongestHandedPath = 3000;

struct FileId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FileId &) const = default;
};

struct FileIdHash {
    std::size_t operator()(const FileId &id) const noexcept
    {
        return std::hash<std::uint64_t>()(std::uint64_t(id.ino) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(id.dev));
    }
};

FileId idOf(const struct stat &st)
{
    return {st.st_dev, st.st_ino};
}

bool isFolder(int fd, FileId id)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && idOf(st) == id;
}

// How many folder descriptors one count may hold: a share of the process's limit.
int descriptorBudget()
{
    rlimit limit{};
    rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
    if (soft == RLIM_INFINITY)
        soft = 1u << 20;
    return int(std::clamp<rlim_t>(soft / 4, 3, 128));
}

class FolderWalk;

// A sub-folder handed from one walk to another thread: its path below the counted folder and
// the folders above it, so a link back up is still recognised.
struct HandedFolder {
    std::string path;
    std::vector<FileId> above;
};

// The walks of one count: idle threads ask for work, busy walks hand over sub-folders they
// have listed but not entered. The count ends when no walk is busy and nothing is waiting.
class SharedCount {
public:
    SharedCount(int threads, int budget)
        : m_threads(threads)
        , m_budget(budget)
    {}
    ~SharedCount()
    {
        for (auto &helper : m_helpers)
            helper.join();
        if (m_rootFd >= 0)
            ::close(m_rootFd);
    }
    SharedCount(const SharedCount &) = delete;
    SharedCount &operator=(const SharedCount &) = delete;

    int budget() const { return m_budget; }
    int rootFd() const { return m_rootFd; }
    bool started() const { return m_rootFd >= 0; }
    // How many more handed folders the idle threads could take now.
    int hunger() const { return m_hunger.load(std::memory_order_relaxed); }

    void startHelpers(int rootFd);
    void hand(HandedFolder folder);
    // Called by the first walk when it is done; helps with what is left, then waits for all.
    std::uint64_t finish(std::uint64_t ownTotal);

private:
    void help();
    void updateHunger() { m_hunger.store(m_idle - int(m_waiting.size()), std::memory_order_relaxed); }

    const int m_threads;
    const int m_budget;
    int m_rootFd = -1;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<HandedFolder> m_waiting;
    int m_idle = 0;
    int m_busy = 1; // the first walk
    std::atomic<int> m_hunger{0};
    std::atomic<std::uint64_t> m_total{0};
    std::vector<std::thread> m_helpers;
};

// Depth-first walk with an explicit stack, so depth costs neither call stack nor descriptors.
// Each folder is listed in one go: files are counted while listing, sub-folders are kept by
// name and entered afterwards. A folder's descriptor is needed only to enter its sub-folders;
// when the budget runs out the shallowest ones are closed and reopened on the way back up.
class FolderWalk {
public:
    explicit FolderWalk(SharedCount *shared = nullptr)
        : m_shared(shared)
        , m_budget(shared ? shared->budget() : descriptorBudget())
        , m_listing(kListingBuffer)
    {}
    ~FolderWalk()
    {
        for (std::size_t i = 0; i < m_depth; ++i)
            closeFrame(i);
    }
    FolderWalk(const FolderWalk &) = delete;
    FolderWalk &operator=(const FolderWalk &) = delete;

    std::uint64_t run(const char *path) { return walk(AT_FDCWD, path); }

    // A folder handed over by another walk.
    std::uint64_t run(const HandedFolder &folder)
    {
        m_prefix = folder.path;
        for (const FileId &id : folder.above)
            m_onPath.insert(id);
        m_above = &folder.above;
        return walk(m_shared->rootFd(), folder.path.c_str());
    }

private:
    std::uint64_t walk(int at, const char *path)
    {
        const int fd = openFolder(at, path);
        if (fd < 0)
            return 0;
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return 0;
        }
        enter(fd, idOf(st));

        while (m_depth > 0) {
            Frame &top = m_frames[m_depth - 1];
            if (top.next == top.subs.size()) {
                leave();
                continue;
            }
            const Sub sub = top.subs[top.next++];
            const int child = openFolder(top.fd, top.names.data() + sub.nameOffset);
            if (child < 0)
                continue;
            FileId id = sub.id;
            if (!sub.known) {
                if (::fstat(child, &st) != 0) {
                    ::close(child);
                    continue;
                }
                id = idOf(st);
            }
            enter(child, id);
        }
        return m_total;
    }

    struct Sub {
        std::uint32_t nameOffset;
        bool known; // id already taken from the status query of a link
        FileId id;
    };
    struct Frame {
        int fd = -1;
        FileId id{};
        std::string names; // sub-folder names, each ending in NUL
        std::vector<Sub> subs;
        std::size_t next = 0;
    };

    void enter(int fd, FileId id)
    {
        if (!m_onPath.insert(id).second) {
            ::close(fd);
            return;
        }
        if (m_depth == m_frames.size())
            m_frames.emplace_back();
        Frame &frame = m_frames[m_depth++];
        frame.fd = fd;
        frame.id = id;
        frame.names.clear();
        frame.subs.clear();
        frame.next = 0;
        ++m_open;
        list(frame);
        m_spareFrom = std::min(m_spareFrom, m_depth - 1);
        if (m_shared)
            share();
    }

    // Starts the helpers once the count is big enough to pay for them, and hands sub-folders
    // not yet entered to idle ones, the shallowest first (they hold the most work).
    void share()
    {
        if (!m_shared->started()) {
            if (++m_entered < kFoldersBeforeHelpers)
                return;
            const int root = ::fcntl(m_frames[0].fd, F_DUPFD_CLOEXEC, 0);
            if (root < 0)
                return;
            m_shared->startHelpers(root);
            return;
        }
        int wanted = m_shared->hunger();
        while (wanted > 0 && m_spareFrom < m_depth) {
            Frame &frame = m_frames[m_spareFrom];
            // The top frame keeps one sub-folder for this walk.
            const std::size_t keep = m_spareFrom + 1 == m_depth ? 1 : 0;
            if (frame.subs.size() <= frame.next + keep) {
                ++m_spareFrom;
                continue;
            }
            HandedFolder folder;
            if (!pathOf(m_spareFrom, frame.names.data() + frame.subs.back().nameOffset, folder.path))
                return;
            if (m_above)
                folder.above = *m_above;
            for (std::size_t i = 0; i <= m_spareFrom; ++i)
                folder.above.push_back(m_frames[i].id);
            frame.subs.pop_back();
            m_shared->hand(std::move(folder));
            --wanted;
        }
    }

    // The path below the counted folder of sub-folder `name` of frame `index`.
    bool pathOf(std::size_t index, const char *name, std::string &path) const
    {
        path = m_prefix;
        for (std::size_t k = 1; k <= index; ++k) {
            const Frame &parent = m_frames[k - 1];
            if (!path.empty())
                path += '/';
            path += parent.names.data() + parent.subs[parent.next - 1].nameOffset;
        }
        if (!path.empty())
            path += '/';
        path += name;
        return path.size() <= kLongestHandedPath;
    }

    void list(Frame &frame)
    {
        for (;;) {
            const ssize_t got = ::getdents64(frame.fd, m_listing.data(), m_listing.size());
            if (got <= 0)
                return; // the end, or a read error: what was read so far counts
            for (ssize_t pos = 0; pos < got;) {
                const auto *entry = reinterpret_cast<const dirent64 *>(m_listing.data() + pos);
                pos += entry->d_reclen;
                const char *name = entry->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                if (tempfile::isTemporary(name))
                    continue;
                switch (entry->d_type) {
                case DT_DIR:
                    addSub(frame, name, false, {});
                    break;
                case DT_REG:
                case DT_LNK:
                case DT_UNKNOWN: {
                    struct stat st;
                    if (::fstatat(frame.fd, name, &st, 0) != 0)
                        break; // vanished, dangling or denied
                    if (S_ISDIR(st.st_mode))
                        addSub(frame, name, true, idOf(st));
                    else
                        m_total += std::uint64_t(st.st_size);
                    break;
                }
                default:
                    break; // fifos, sockets and devices hold no bytes
                }
            }
        }
    }

    static void addSub(Frame &frame, const char *name, bool known, FileId id)
    {
        frame.subs.push_back({std::uint32_t(frame.names.size()), known, id});
        frame.names.append(name, std::char_traits<char>::length(name) + 1);
    }

    // Pops the finished frames at the top; the nearest ancestor with sub-folders left gets its
    // descriptor back first, from the top frame while that is still open.
    void leave()
    {
        const std::size_t top = m_depth - 1;
        std::size_t keep = top; // frames [keep, top] are finished
        while (keep > 0 && m_frames[keep - 1].next == m_frames[keep - 1].subs.size())
            --keep;
        if (keep > 0 && m_frames[keep - 1].fd < 0 && !reopen(keep - 1, m_frames[top].fd, top - keep + 1))
            m_frames[keep - 1].next = m_frames[keep - 1].subs.size(); // gone: skip the rest

        for (std::size_t i = keep; i <= top; ++i) {
            m_onPath.erase(m_frames[i].id);
            closeFrame(i);
        }
        m_depth = keep;
        m_spareFrom = std::min(m_spareFrom, m_depth);
        m_evictFrom = std::max<std::size_t>(1, std::min(m_evictFrom, m_depth));
    }

    bool reopen(std::size_t index, int fromFd, std::size_t levelsUp)
    {
        int fd = -1;
        if (fromFd >= 0 && levelsUp <= kMaxLevelsUp) {
            std::string up;
            for (std::size_t i = 0; i < levelsUp; ++i)
                up += "../";
            fd = openFolder(fromFd, up.c_str());
            // ".." of a folder entered through a link is the link target's parent
            if (fd >= 0 && !isFolder(fd, m_frames[index].id)) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd < 0)
            fd = openByNames(index);
        if (fd < 0)
            return false;
        m_frames[index].fd = fd;
        ++m_open;
        m_evictFrom = std::max<std::size_t>(1, std::min(m_evictFrom, index));
        return true;
    }

    // Walks down again from the nearest open ancestor (the root at worst), checking each step.
    int openByNames(std::size_t index)
    {
        std::size_t from = index;
        while (m_frames[from].fd < 0)
            --from; // frame 0 is never closed
        int fd = m_frames[from].fd;
        for (std::size_t k = from + 1; k <= index; ++k) {
            const Frame &parent = m_frames[k - 1];
            const char *name = parent.names.data() + parent.subs[parent.next - 1].nameOffset;
            const int next = openFolder(fd, name, from);
            if (k > from + 1)
                ::close(fd);
            if (next < 0)
                return -1;
            if (!isFolder(next, m_frames[k].id)) {
                ::close(next);
                return -1;
            }
            fd = next;
        }
        return fd;
    }

    // `spare`: a frame whose descriptor `at` is, kept open while this opens.
    int openFolder(int at, const char *name, std::size_t spare = 0)
    {
        if (m_open >= m_budget)
            evictOne(spare);
        for (;;) {
            const int fd = ::openat(at, name, kOpenFlags);
            if (fd >= 0)
                return fd;
            if ((errno != EMFILE && errno != ENFILE) || !evictOne(spare))
                return -1;
        }
    }

    // Closes the shallowest open folder below the top one; the root, the top and `spare` stay.
    bool evictOne(std::size_t spare)
    {
        while (m_evictFrom + 1 < m_depth && m_frames[m_evictFrom].fd < 0)
            ++m_evictFrom;
        for (std::size_t i = m_evictFrom; i + 1 < m_depth; ++i) {
            if (i != spare && m_frames[i].fd >= 0) {
                closeFrame(i);
                return true;
            }
        }
        return false;
    }

    void closeFrame(std::size_t i)
    {
        if (m_frames[i].fd >= 0) {
            ::close(m_frames[i].fd);
            m_frames[i].fd = -1;
            --m_open;
        }
    }

    SharedCount *const m_shared;
    std::string m_prefix;                         // path of frame 0 below the counted folder
    const std::vector<FileId> *m_above = nullptr; // folders above frame 0
    int m_entered = 0;
    std::size_t m_spareFrom = 0; // frames below it have no sub-folder left to hand over
    const int m_budget;
    int m_open = 0;
    std::size_t m_evictFrom = 1; // frames [1, m_evictFrom) hold no descriptor
    std::vector<Frame> m_frames;
    std::size_t m_depth = 0;
    std::unordered_set<FileId, FileIdHash> m_onPath;
    std::vector<char> m_listing;
    std::uint64_t m_total = 0;
};

void SharedCount::startHelpers(int rootFd)
{
    m_rootFd = rootFd;
    for (int i = 1; i < m_threads; ++i) {
        try {
            m_helpers.emplace_back([this] { help(); });
        } catch (const std::system_error &) {
            break; // fewer helpers then
        }
    }
}

void SharedCount::hand(HandedFolder folder)
{
    {
        std::lock_guard lock(m_lock);
        m_waiting.push_back(std::move(folder));
        updateHunger();
    }
    m_changed.notify_one();
}

void SharedCount::help()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        ++m_idle;
        updateHunger();
        m_changed.wait(lock, [this] { return !m_waiting.empty() || m_busy == 0; });
        --m_idle;
        if (m_waiting.empty()) {
            updateHunger();
            return; // nothing waits and nobody can hand over more
        }
        HandedFolder folder = std::move(m_waiting.back());
        m_waiting.pop_back();
        ++m_busy;
        updateHunger();
        lock.unlock();
        const std::uint64_t counted = FolderWalk(this).run(folder);
        m_total.fetch_add(counted, std::memory_order_relaxed);
        lock.lock();
        if (--m_busy == 0 && m_waiting.empty())
            m_changed.notify_all();
    }
}

std::uint64_t SharedCount::finish(std::uint64_t ownTotal)
{
    if (started()) {
        {
            std::lock_guard lock(m_lock);
            if (--m_busy == 0 && m_waiting.empty())
                m_changed.notify_all();
        }
        help();
        for (auto &helper : m_helpers)
            helper.join();
        m_helpers.clear();
    }
    return ownTotal + m_total.load();
}

// Threads for one count: the CPUs the process may use, as long as each walk gets at least
// three descriptors of the budget.
int countThreads(int budget)
{
    return std::clamp(std::min(allowedCpus(), budget / 3), 1, kMostThreads);
}

} // namespace

std::uint64_t FolderSize(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (path.isEmpty())
        return 0;
    const int budget = descriptorBudget();
    const int threads = countThreads(budget);
    if (threads == 1)
        return FolderWalk().run(path.constData());
    SharedCount shared(threads, budget / threads);
    const std::uint64_t own = FolderWalk(&shared).run(path.constData());
    return shared.finish(own);
}

} // namespace quenlo
