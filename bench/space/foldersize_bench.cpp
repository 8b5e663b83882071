// Times FolderSize and `du -sb --apparent-size` on one folder, interleaved, with a warm cache.
// Usage: bench_space_foldersize <folder> [runs]
#include "fileops/space/foldersize.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs du on `path`; its first output field (the byte total) goes to `total` when asked for.
double timeDu(const char *path, unsigned long long *total = nullptr)
{
    int out[2];
    if (::pipe(out) != 0)
        std::exit(2);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char *const argv[] = {const_cast<char *>("du"), const_cast<char *>("-sb"),
                          const_cast<char *>("--apparent-size"), const_cast<char *>("--"),
                          const_cast<char *>(path), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "du", &actions, nullptr, argv, environ) != 0)
        std::exit(2);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(got));
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms = msSince(start);
    ::close(out[0]);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "du failed\n");
    if (total)
        *total = std::strtoull(text.c_str(), nullptr, 10);
    return ms;
}

double timeFolderSize(const QString &folder, std::uint64_t &total)
{
    const auto start = Clock::now();
    total = quenlo::FolderSize(folder);
    return msSince(start);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [runs]\n", argv[0]);
        return 2;
    }
    const char *path = argv[1];
    const QString folder = QString::fromLocal8Bit(path);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    // Warm the cache with both, untimed.
    unsigned long long duTotal = 0;
    std::uint64_t ourTotal = 0;
    timeDu(path, &duTotal);
    timeFolderSize(folder, ourTotal);

    std::vector<double> du, ours, start;
    std::printf("run  du ms  FolderSize ms\n");
    for (int i = 0; i < runs; ++i) {
        std::uint64_t total = 0;
        du.push_back(timeDu(path));
        ours.push_back(timeFolderSize(folder, total));
        start.push_back(timeDu("/dev/null"));
        if (total != ourTotal)
            std::fprintf(stderr, "FolderSize gave %llu, earlier %llu\n", (unsigned long long)total,
                         (unsigned long long)ourTotal);
        std::printf("%3d  %7.2f  %7.2f\n", i + 1, du.back(), ours.back());
    }

    const double duMs = median(du), ourMs = median(ours);
    std::printf("du total (files and folders): %llu bytes\n", duTotal);
    std::printf("FolderSize total: %llu bytes\n", (unsigned long long)ourTotal);
    std::printf("median du: %.2f ms (starting du alone: %.2f ms)\n", duMs, median(start));
    std::printf("median FolderSize: %.2f ms\n", ourMs);
    std::printf("ratio FolderSize/du: %.3f\n", ourMs / duMs);
    return 0;
}
