#pragma once

#include <sys/stat.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quenlo::shell {

// What a folder holds: its names in byte order, each with what stat() (links followed) says.
struct FolderScan {
    int error = 0; // the folder could not be read: errno
    std::vector<std::string> names;
    std::vector<struct stat> stats;
    std::vector<int> statErrors; // per name: 0, or stat()'s errno
};

// Reads folders ahead on threads of its own while a walk deals with the ones before them: on a
// big tree the walk's time is nearly all these system calls. The walk `prefetch`es folders in
// reverse walking order and reads the one it needs next itself; the threads read the ones it
// needs after that, soonest first, and stop while many entries are read and not yet taken.
class FolderScans {
public:
    // `threads`: how many read ahead, started at the first prefetch; 0 reads each folder when it
    // is taken.
    explicit FolderScans(int threads);
    ~FolderScans();
    FolderScans(const FolderScans &) = delete;
    FolderScans &operator=(const FolderScans &) = delete;

    void prefetch(const std::string &folder);
    // The folder as read ahead, or as it is now.
    FolderScan take(const std::string &folder);

    static FolderScan scan(const std::string &folder);

private:
    struct Slot {
        bool started = false, done = false;
        FolderScan result;
    };
    void work();
    // The folder a thread reads next, marked started; null when none is left for it.
    std::shared_ptr<Slot> nextForAThread(std::string &folder);

    std::mutex m_lock;
    std::condition_variable m_wake, m_done;
    std::deque<std::string> m_pending; // in walking order from the back
    std::unordered_map<std::string, std::shared_ptr<Slot>> m_slots;
    bool m_stopping = false;
    int m_mostThreads;
    size_t m_ahead = 0;  // entries read and not yet taken
    bool m_held = false; // the threads stopped for too much ahead
    bool m_idle = false; // a thread found nothing to read
    std::vector<std::thread> m_threads;
};

} // namespace quenlo::shell
