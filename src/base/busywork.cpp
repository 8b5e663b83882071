#include "busywork.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>

namespace quenlo {

void runKeepingWindowsPainted(const std::function<void()> &work, int cursorDelayMs)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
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
    bool cursorShown = false;
    QTimer cursor;
    cursor.setSingleShot(true);
    QObject::connect(&cursor, &QTimer::timeout, &loop, [&] {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        cursorShown = true;
    });
    worker->start();
    cursor.start(cursorDelayMs);
    while (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    cursor.stop();
    if (cursorShown)
        QGuiApplication::restoreOverrideCursor();
    if (thrown)
        std::rethrow_exception(thrown);
}

} // namespace quenlo
