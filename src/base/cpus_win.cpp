/*
 * Counts the set bits of the process's affinity mask (binary 1011 gives 3), falling back to the
 * system's processor count when there is no usable mask.
 */
#include "cpus.h"

#include <windows.h>

#include <bit>
#include <cstdint>

namespace quenlo {

int allowedCpus()
{
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return std::popcount(std::uint64_t(process));
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? int(info.dwNumberOfProcessors) : 1;
}

} // namespace quenlo
