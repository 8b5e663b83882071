#pragma once

#include "fileops/shell/progress.h"

#include <atomic>

namespace quenlo::testing {

// Asks to stop once `afterChunks` chunks of work were reported.
class CancellingProgress : public shell::Progress {
public:
    explicit CancellingProgress(int afterChunks) : m_left(afterChunks) {}
    void addBytes(qint64 bytes) override
    {
        Progress::addBytes(bytes);
        if (--m_left == 0)
            requestCancel();
    }

private:
    std::atomic<int> m_left;
};

} // namespace quenlo::testing
