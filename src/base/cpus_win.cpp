#include "cpus.h"

#include <algorithm>
#include <bit>
#include <thread>
#include <windows.h>

namespace quenlo {

int allowedCpus()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return std::popcount(static_cast<unsigned long long>(process));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace quenlo
