#include "operationrunner.h"

#include "progress.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>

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
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }

    std::exception_ptr thrown;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();

    // Until the window shows, input waits; the windows still paint.
    QTimer::singleShot(ProgressWindows::showDelay(), &loop, &QEventLoop::quit);
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!worker->isFinished()) {
        ProgressWindow window(kind, progress, owner);
        window.show();
        while (!worker->isFinished())
            loop.exec();
    }
    worker->wait();
    if (thrown)
        std::rethrow_exception(thrown);
}

} // namespace quenlo::shell
