#include "landing.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::tempfile {
namespace {

std::atomic<int> g_renameFault{0};
std::atomic<int> g_linkFault{0};

int renameNoReplace(int folder, const char *from, const char *to)
{
    if (const int fault = g_renameFault.load(std::memory_order_relaxed))
        return fault;
    return ::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
}

int link(int folder, const char *from, const char *to)
{
    if (const int fault = g_linkFault.load(std::memory_order_relaxed))
        return fault;
    return ::linkat(folder, from, folder, to, 0) == 0 ? 0 : errno;
}

} // namespace

int renameWithoutReplacing(int folder, const char *from, const char *to)
{
    int err = renameNoReplace(folder, from, to);
    if (err != EINVAL && err != ENOSYS)
        return err;
    // A hard link never replaces a name either (files only).
    err = link(folder, from, to);
    if (err == 0) {
        ::unlinkat(folder, from, 0);
        return 0;
    }
    if (err != EPERM && err != EOPNOTSUPP && err != EXDEV)
        return err;
    // Neither call exists here: look, then rename. A name made by another process between the
    // look and the rename is replaced; the look goes through the same folder descriptor, so the
    // window is two system calls wide and nothing outside the folder can be reached.
    struct stat st {};
    if (::fstatat(folder, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(folder, from, folder, to) == 0 ? 0 : errno;
}

void setLandingFaults(LandingFaults faults)
{
    g_renameFault.store(faults.renameNoReplace, std::memory_order_relaxed);
    g_linkFault.store(faults.link, std::memory_order_relaxed);
}

} // namespace quenlo::tempfile
