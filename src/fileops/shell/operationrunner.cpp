/*
 * Runs the work on a worker thread while the window thread waits in an event loop, so that the
 * program keeps painting. Work that outlasts the show delay gets a ProgressWindow, and the wait
 * goes on behind it.
 */
#include "operationrunner.h"

#include "progress.h"

#include "base/busywork.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace quenlo::shell {
namespace {

int &delaySetting()
{
    static int delay = 1000;
    return delay;
}

} // namespace

namespace ProgressWindows {
void setShowDelay(int milliseconds) { delaySetting() = milliseconds; }
int showDelay() { return delaySetting(); }
} // namespace ProgressWindows

void runWithProgress(OperationKind kind, Progress &progress, QWidget *owner, const std::function<void()> &work)
{
    // Without a QApplication, or off its thread, no window can be shown, so the work runs in
    // place.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }

    WorkerThread worker(work);
    QEventLoop loop;
    QObject::connect(worker.thread(), &QThread::finished, &loop, &QEventLoop::quit);
    worker.thread()->start();

    // Until the window shows, input waits; the windows still paint.
    QTimer::singleShot(ProgressWindows::showDelay(), &loop, &QEventLoop::quit);
    if (!worker.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The first wait ends with the work or with the delay, whichever comes first; this tells
    // which.
    if (!worker.isFinished()) {
        ProgressWindow window(kind, progress, owner);
        window.show();
        while (!worker.isFinished())
            loop.exec();
    }
    worker.finish();
}

} // namespace quenlo::shell
