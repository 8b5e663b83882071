/*
 * Runs work on a second thread while the window thread spins a local event loop, then hands any
 * exception back to the caller.
 */
#include "workerthread.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <utility>

namespace quenlo {

bool onWindowThread()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

WorkerThread::WorkerThread(std::function<void()> work)
    : m_thread(QThread::create([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            // An exception leaving the thread would end the program, so it is kept for finish,
            // which reads it only after the thread has ended.
            m_thrown = std::current_exception();
        }
    }))
{
    m_thread->start();
}

WorkerThread::~WorkerThread()
{
    // The running lambda uses this object, so it must end first; an exception not yet collected by
    // finish is dropped.
    m_thread->wait();
}

void WorkerThread::waitFor(QEventLoop::ProcessEventsFlags flags, int timeoutMs)
{
    QEventLoop loop;
    QObject::connect(m_thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    if (timeoutMs >= 0)
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // The work may have ended before the loop could hear of it.
    if (!m_thread->isFinished())
        loop.exec(flags);
}

void WorkerThread::finish()
{
    m_thread->wait();
    if (m_thrown)
        std::rethrow_exception(std::exchange(m_thrown, nullptr));
}

void runKeepingWindowsPainted(const std::function<void()> &work, int cursorDelayMs)
{
    if (!onWindowThread()) {
        work();
        return;
    }

    bool cursorShown = false;
    QTimer cursor;
    cursor.setSingleShot(true);
    QObject::connect(&cursor, &QTimer::timeout, [&] {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        cursorShown = true;
    });
    WorkerThread worker(work);
    cursor.start(cursorDelayMs);
    // The loop asks again after each return, since waitFor returning does not itself prove the
    // thread has ended.
    while (!worker.isFinished())
        worker.waitFor(QEventLoop::ExcludeUserInputEvents);
    // Stopped before the flag is read, so each override cursor set is restored once, and before
    // finish may throw.
    cursor.stop();
    if (cursorShown)
        QGuiApplication::restoreOverrideCursor();
    worker.finish();
}

} // namespace quenlo
