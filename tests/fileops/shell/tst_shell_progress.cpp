// Long work: the progress window shows only for long work, names the item in work and cancels.
#include "ui/messagebox.h"
#include "progress/window/operationrunner.h"
#include "progress/progress.h"
#include "progress/window/progresswindow.h"
#include "holdingprogress.h"
#include "progresswatch.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <thread>

using namespace quenlo;
using namespace quenlo::testing;

class TestShellProgress : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MessageBoxes::setHeadless(true); }
    void init();
    void cleanup() { ProgressWindows::setShowDelay(1000); }

    void windowShowsAndCancels();
    void shortWorkShowsNoWindow();
    void currentIsTheItemInWork();
};

void TestShellProgress::init()
{
    MessageBoxes::reset();
}

void TestShellProgress::windowShowsAndCancels()
{
    ProgressWindows::setShowDelay(0);
    testing::ProgressWindowCancel user;

    // Work that goes on until it is asked to stop, on the worker thread.
    HoldingProgress progress;
    bool stopped = false;
    runWithProgress(OperationKind::Copy, progress, nullptr, [&] {
        progress.startItem("Games/Editor/big.bin");
        progress.addBytes(64 << 10);
        stopped = progress.cancelRequested();
    });

    QVERIFY(stopped);
    QVERIFY(user.modal);
    QVERIFY2(user.shownFile.endsWith("big.bin"), qPrintable(user.shownFile));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestShellProgress::shortWorkShowsNoWindow()
{
    bool windowSeen = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            windowSeen |= widget->objectName() == "ShellProgress" && widget->isVisible();
    });
    watcher.start(5);
    Progress progress;
    bool ran = false;
    runWithProgress(OperationKind::Delete, progress, nullptr, [&] {
        QThread::msleep(100);
        ran = QThread::currentThread() != qApp->thread();
    });
    QVERIFY(ran); // on a worker thread
    QVERIFY(!windowSeen);
}

void TestShellProgress::currentIsTheItemInWork()
{
    Progress progress;
    ProgressWindow window(OperationKind::Copy, progress, nullptr);
    auto shown = [&] {
        window.refresh();
        return window.findChild<QLabel *>("current")->text();
    };
    progress.startItem("/src/big.iso");
    QCOMPARE(shown(), QStringLiteral("/src/big.iso"));
    // Another thread copies a small file from start to end while the large one goes on.
    std::thread helper([&] {
        progress.startItem("/src/small.txt");
        QCOMPARE(progress.snapshot().current, QStringLiteral("/src/small.txt"));
        progress.finishItem();
    });
    helper.join();
    QCOMPARE(shown(), QStringLiteral("/src/big.iso"));
    QCOMPARE(progress.snapshot().itemsDone, 1);

    // One thread: its next item ends its last one.
    progress.finishItem();
    QCOMPARE(shown(), QStringLiteral("/src/big.iso")); // between two items
    progress.startItem("/src/next.bin");
    QCOMPARE(shown(), QStringLiteral("/src/next.bin"));
}

QTEST_MAIN(TestShellProgress)
#include "tst_shell_progress.moc"
