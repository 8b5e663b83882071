#pragma once

#include <QStringList>
#include <sys/types.h>

namespace quenlo::testing {

// The stop helper (stophelper.cpp) run until it stops itself at the point its arguments name,
// so a test can look at what a kill -9 there leaves. Killed when the object goes.
class StoppedProcess {
public:
    explicit StoppedProcess(const QStringList &arguments);
    ~StoppedProcess();
    StoppedProcess(const StoppedProcess &) = delete;
    StoppedProcess &operator=(const StoppedProcess &) = delete;

    // True when the helper stopped itself; false when it ended first (it then failed).
    bool stopped() const { return m_stopped; }
    // kill -9, and wait until it is gone.
    void kill();

private:
    pid_t m_pid = -1;
    bool m_stopped = false;
};

} // namespace quenlo::testing
