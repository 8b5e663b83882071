// Work off the window thread: the windows paint meanwhile, the wait cursor shows only for long
// work and always goes away, and what the work throws comes out to the caller.
#include "ui/workerthread.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace quenlo;

namespace {

// Checks runKeepingWindowsPainted from the caller's side: each test hands it work that waits,
// sleeps or throws, then looks at what the window thread managed meanwhile and what is left
// afterwards. Results are read right after the call, so the tests count on it returning only when
// the work has ended. What both threads touch during the work, the paint count and the cursor
// flag, is atomic.
class CountingWidget : public QWidget {
public:
    std::atomic<int> paints{0};

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Waits on the worker thread until `done` holds, at most five seconds.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 5000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

class TestBusyWork : public QObject {
    Q_OBJECT
private slots:
    void windowPaintsDuringTheWork();
    void waitCursorOnlyForLongWork_data();
    void waitCursorOnlyForLongWork();
    void exceptionComesOutAndCursorGoes();
};

void TestBusyWork::windowPaintsDuringTheWork()
{
    CountingWidget widget;
    widget.resize(100, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // The first paint has to be over before the work starts, or it could be taken for the one
    // asked for below.
    QTRY_VERIFY(widget.paints > 0);

    bool painted = false;
    runKeepingWindowsPainted([&] {
        const int before = widget.paints;
        // A widget may be painted only on its own thread, so the repaint is queued there. It runs
        // only if that thread handles events during the work.
        QMetaObject::invokeMethod(
            &widget, [&] { widget.repaint(); }, Qt::QueuedConnection);
        painted = waitFor([&] { return widget.paints > before; });
    });
    QVERIFY2(painted, "the window did not paint while the work ran");
}

void TestBusyWork::waitCursorOnlyForLongWork_data()
{
    QTest::addColumn<int>("workMs");
    QTest::addColumn<int>("cursorDelayMs");
    QTest::addColumn<bool>("cursorExpected");
    QTest::newRow("long work") << 400 << 20 << true;
    QTest::newRow("quick work") << 0 << 5000 << false;
}

void TestBusyWork::waitCursorOnlyForLongWork()
{
    QFETCH(int, workMs);
    QFETCH(int, cursorDelayMs);
    QFETCH(bool, cursorExpected);

    std::atomic<bool> sawWaitCursor{false};
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor)
            sawWaitCursor = true;
    });
    probe.start(10);
    runKeepingWindowsPainted(
        [&] {
            // The long row waits until the probe has seen the cursor, so a slow machine does not
            // fail it. The quick row ends at once, far below its 5000 ms delay.
            if (cursorExpected)
                waitFor([&] { return sawWaitCursor.load(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(workMs));
        },
        cursorDelayMs);
    probe.stop();
    QCOMPARE(sawWaitCursor.load(), cursorExpected);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestBusyWork::exceptionComesOutAndCursorGoes()
{
    bool caught = false;
    try {
        runKeepingWindowsPainted(
            [] {
                // 100 ms of work against a 10 ms delay gives the cursor time to appear before the
                // throw.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                throw std::runtime_error("unreadable");
            },
            10);
    } catch (const std::runtime_error &error) {
        caught = QByteArray(error.what()) == "unreadable";
    }
    QVERIFY(caught);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(TestBusyWork)
#include "tst_workerthread.moc"
