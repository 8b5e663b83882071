/*
 * Starts work on a thread, pumps events for the show delay, and opens a progress window only if
 * the work outlasts it.
 */
#include "operationrunner.h"

#include "progress/progress.h"

#include "ui/workerthread.h"

namespace quenlo {
namespace {

int &delaySetting()
{
    static int delay = 1000;
    return delay;
}

} // namespace

namespace ProgressWindows {
void setShowDelay(int milliseconds)
{
    delaySetting() = milliseconds;
}
int showDelay()
{
    return delaySetting();
}
} // namespace ProgressWindows

void runWithProgress(OperationKind kind, Progress &progress, QWidget *owner, const std::function<void()> &work)
{
    if (!onWindowThread()) {
        // Here exceptions reach the caller directly and no window appears.
        work();
        return;
    }

    WorkerThread worker(work);
    // Until the window shows, input waits; the windows still paint.
    worker.waitFor(QEventLoop::ExcludeUserInputEvents, ProgressWindows::showDelay());
    if (!worker.isFinished()) {
        ProgressWindow window(kind, progress, owner);
        window.show();
        while (!worker.isFinished())
            worker.waitFor(QEventLoop::AllEvents);
    }
    // The window is already destroyed, so an exception raised by finish reaches the caller with no
    // modal dialog left open.
    worker.finish();
}

} // namespace quenlo
