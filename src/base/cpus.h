#pragma once

namespace quenlo {

// How many CPUs this process may run on (its affinity mask, so `taskset` and cgroup cpusets
// count), at least 1.
int allowedCpus();

} // namespace quenlo
