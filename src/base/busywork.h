#pragma once

#include <QThread>
#include <exception>
#include <functional>
#include <memory>

namespace quenlo {

// Work on a thread of its own whose exception the caller gets back: the window thread starts it,
// waits in an event loop of its choice until finished(), then calls finish().
class WorkerThread {
public:
    explicit WorkerThread(std::function<void()> work);
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    QThread *thread() const { return m_thread.get(); }
    bool isFinished() const { return m_thread->isFinished(); }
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
