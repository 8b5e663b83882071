#include "folderwalk_win.h"

#include "base/fd.h"
#include "base/winhandles.h"

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quenlo::win {
namespace {

// Helpers start only once a count has met this many folders: small folders stay on one thread.
constexpr int kFoldersBeforeHelpers = 32;

// The folders from the counted one down to a folder, shared by the folders below it.
struct OnPath {
    FileKey key;
    std::shared_ptr<const OnPath> up;
};

bool isOnPath(const OnPath *folder, const FileKey &key)
{
    for (; folder; folder = folder->up.get()) {
        if (folder->key == key)
            return true;
    }
    return false;
}

struct Folder {
    std::wstring path;
    std::shared_ptr<const OnPath> above;
};

// What the folder `path` really is, links followed.
bool folderKey(const std::wstring &path, FileKey &key)
{
    const HANDLE handle =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const Fd held(fromHandle(handle));
    std::uint32_t attributes = 0;
    return keyOf(held.get(), key, &attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool skippedName(const wchar_t *name, SkippedName skipped)
{
    if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0)))
        return true;
    // Only our own temporaries are skipped, and they all begin with a dot (base/tempfile.h).
    return skipped && name[0] == L'.' && skipped(narrow(name).c_str());
}

std::wstring join(const std::wstring &folder, const wchar_t *name)
{
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    return path += name;
}

// Counts the files of one folder and lists its sub-folders into `subs`. One listing per
// folder; a link is the only entry that needs a query of its own (its target's size).
std::uint64_t countOne(const Folder &folder, SkippedName skipped, std::vector<Folder> &subs)
{
    FileKey key;
    if (!folderKey(folder.path, key) || isOnPath(folder.above.get(), key))
        return 0;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(join(folder.path, L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    auto here = std::make_shared<const OnPath>(OnPath{key, folder.above});
    std::uint64_t total = 0;
    do {
        if (skippedName(found.cFileName, skipped))
            continue;
        std::wstring path = join(folder.path, found.cFileName);
        DWORD attributes = found.dwFileAttributes;
        std::uint64_t size = (std::uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            WIN32_FILE_ATTRIBUTE_DATA target;
            if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &target))
                continue; // dangling
            attributes = target.dwFileAttributes;
            size = (std::uint64_t(target.nFileSizeHigh) << 32) | target.nFileSizeLow;
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            subs.push_back({std::move(path), here});
        else if ((attributes & FILE_ATTRIBUTE_DEVICE) == 0)
            total += size;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return total;
}

// Idle threads take the folders that busy ones have listed; the count ends when nobody is
// busy and nothing waits.
class SharedCount {
public:
    SharedCount(SkippedName skipped, int threads)
        : m_skipped(skipped)
        , m_threads(threads)
    {}
    ~SharedCount()
    {
        for (auto &helper : m_helpers)
            helper.join();
    }
    SharedCount(const SharedCount &) = delete;
    SharedCount &operator=(const SharedCount &) = delete;

    std::uint64_t run(Folder root)
    {
        std::vector<Folder> mine{std::move(root)};
        std::vector<Folder> subs;
        std::uint64_t total = 0;
        // Alone at first, depth first.
        for (int counted = 0; !mine.empty(); ++counted) {
            if (counted == kFoldersBeforeHelpers && m_threads > 1)
                break;
            Folder folder = std::move(mine.back());
            mine.pop_back();
            total += countOne(folder, m_skipped, subs);
            for (auto it = subs.rbegin(); it != subs.rend(); ++it)
                mine.push_back(std::move(*it));
            subs.clear();
        }
        if (mine.empty())
            return total;
        m_waiting = std::move(mine);
        m_busy = 0;
        for (int i = 1; i < m_threads; ++i) {
            try {
                m_helpers.emplace_back([this] { help(); });
            } catch (const std::system_error &) {
                break; // fewer helpers then
            }
        }
        help();
        for (auto &helper : m_helpers)
            helper.join();
        m_helpers.clear();
        return total + m_total.load();
    }

private:
    void help()
    {
        std::vector<Folder> subs;
        std::unique_lock lock(m_lock);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_busy == 0; });
            if (m_waiting.empty())
                return;
            Folder folder = std::move(m_waiting.back());
            m_waiting.pop_back();
            ++m_busy;
            lock.unlock();
            m_total.fetch_add(countOne(folder, m_skipped, subs), std::memory_order_relaxed);
            lock.lock();
            --m_busy;
            const bool more = !subs.empty();
            for (auto it = subs.rbegin(); it != subs.rend(); ++it)
                m_waiting.push_back(std::move(*it));
            subs.clear();
            if (more || m_busy == 0)
                m_changed.notify_all();
        }
    }

    const SkippedName m_skipped;
    const int m_threads;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Folder> m_waiting;
    int m_busy = 0;
    std::atomic<std::uint64_t> m_total{0};
    std::vector<std::thread> m_helpers;
};

} // namespace

std::uint64_t countFolder(const std::wstring &folder, SkippedName skipped, int threads)
{
    if (folder.empty())
        return 0;
    SharedCount count(skipped, threads < 1 ? 1 : threads);
    return count.run({folder, nullptr});
}

} // namespace quenlo::win
