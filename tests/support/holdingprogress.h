#pragma once

#include "progress/progress.h"

#include <QElapsedTimer>
#include <QThread>

namespace quenlo::testing {

// Holds the work in its first chunk until someone asks to stop (20 s at most), so a test can
// act while the work is surely under way.
class HoldingProgress : public Progress {
public:
    void addBytes(qint64 bytes) override
    {
        Progress::addBytes(bytes);
        QElapsedTimer waited;
        waited.start();
        while (!cancelRequested() && waited.elapsed() < 20000)
            QThread::msleep(5);
    }
};

} // namespace quenlo::testing
