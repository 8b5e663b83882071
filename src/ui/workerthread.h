#pragma once

#include <QEventLoop>
#include <QThread>
#include <exception>
#include <functional>
#include <memory>

namespace quenlo {

// True when the program has windows and this is their thread: only then is there a window to
// keep painting while work runs elsewhere.
bool onWindowThread();

// Work started on a thread of its own; the window thread runs its events while it waits, and
// gets back what the work threw.
class WorkerThread {
public:
    explicit WorkerThread(std::function<void()> work);
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    bool isFinished() const { return m_thread->isFinished(); }
    // Runs the events `flags` let through until the work ends, or `timeoutMs` passes (-1: no
    // time limit).
    void waitFor(QEventLoop::ProcessEventsFlags flags, int timeoutMs = -1);
    // Waits for the work to end and rethrows what it threw.
    void finish();

private:
    std::exception_ptr m_thrown;
    std::unique_ptr<QThread> m_thread;
};

// Runs `work` on a worker thread while the window thread waits in a local event loop: the
// windows keep painting, the user's input waits until the work is done, and once the work has
// lasted `cursorDelayMs` the wait cursor shows. Returns when `work` has returned (an exception
// it throws comes out here). Without an application, or off the window thread, `work` simply
// runs here.
void runKeepingWindowsPainted(const std::function<void()> &work, int cursorDelayMs = 200);

} // namespace quenlo
