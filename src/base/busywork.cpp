/*
 * Runs work on a second thread while the window thread spins a local event loop, then brings any
 * exception back to the caller.
 */
#include "busywork.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>
#include <utility>

namespace quenlo {

WorkerThread::WorkerThread(std::function<void()> work)
    : m_thread(QThread::create([this, work = std::move(work)] {
          try {
              work();
          } catch (...) {
              m_thrown = std::current_exception();
          }
      }))
{
}

WorkerThread::~WorkerThread()
{
    // The lambda uses `this`, so the thread must end before the object does.
    m_thread->wait();
}

void WorkerThread::finish()
{
    m_thread->wait();
    // The exchange clears the exception, so a second finish() does not throw it again.
    if (m_thrown)
        std::rethrow_exception(std::exchange(m_thrown, nullptr));
}

void runKeepingWindowsPainted(const std::function<void()> &work, int cursorDelayMs)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }

    WorkerThread worker(work);
    QEventLoop loop;
    // Connected before the start, so a quick finish is not missed.
    QObject::connect(worker.thread(), &QThread::finished, &loop, &QEventLoop::quit);
    bool cursorShown = false;
    QTimer cursor;
    cursor.setSingleShot(true);
    QObject::connect(&cursor, &QTimer::timeout, &loop, [&] {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        cursorShown = true;
    });
    worker.thread()->start();
    cursor.start(cursorDelayMs);
    while (!worker.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    cursor.stop();
    // Restores only what was set, as override cursors stack.
    if (cursorShown)
        QGuiApplication::restoreOverrideCursor();
    // Last, because it may throw and the cursor must be restored by then.
    worker.finish();
}

} // namespace quenlo
