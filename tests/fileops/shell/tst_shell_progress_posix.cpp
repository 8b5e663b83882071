// Cancelling a copy by Linux's own engine leaves no partial file, in the progress window too.
#include "ui/messagebox.h"
#include "fileops/shell/copyengine.h"
#include "fileops/shell/messageprompts.h"
#include "progress/progress.h"
#include "progress/window/operationrunner.h"
#include "progress/window/progresswindow.h"
#include "holdingprogress.h"
#include "progresswatch.h"
#include "shellfixtures.h"
#include "shelltree.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quenlo;
using namespace quenlo::shell;
using namespace quenlo::testing;

namespace {

// Cancels copies by CopyEngine part-way and checks what is left at the destination, first with the
// engine called directly, then with it run through runWithProgress and its window. Each test works
// in a fresh temporary folder made by init. entriesOf lists hidden names as well, so a temporary
// whose name starts with a dot cannot go unnoticed.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestShellProgressPosix : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MessageBoxes::setHeadless(true); }
    void init();
    // Runs after each test, failed ones included, so the zero delay set by windowShowsAndCancels
    // does not reach the next test.
    void cleanup() { ProgressWindows::setShowDelay(1000); }

    void cancelledFileLeavesNothing_data();
    void cancelledFileLeavesNothing();
    void cancelledFolderKeepsOnlyWholeFiles();
    void windowShowsAndCancels();

private:
    QString path(const QString &relative) const { return m_dir->path() + u'/' + relative; }
    // Replaced by init before each test; letting go of the old object removes its folder from
    // disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    MessagePrompts m_prompts;
};

void TestShellProgressPosix::init()
{
    MessageBoxes::reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestShellProgressPosix::cancelledFileLeavesNothing_data()
{
    QTest::addColumn<bool>("replacing");
    QTest::newRow("new file") << false;
    QTest::newRow("replacing a file") << true;
}

void TestShellProgressPosix::cancelledFileLeavesNothing()
{
    QFETCH(bool, replacing);
    const QByteArray contents = randomBytes(4 << 20);
    // The destination folder is there before the copy, so anything left beside the final name
    // shows up in its listing.
    QDir().mkpath(path("Disc"));
    writeBytes(path("big.bin"), contents);
    if (replacing)
        writeBytes(path("Disc/big.bin"), "old contents");

    CancellingProgress progress(3);
    // In chunks of 64 KiB the 4 MiB file takes 64 steps, so a cancel at a count of 3 falls well
    // inside it.
    CopyEngine engine(m_prompts, progress, CopyTuning{64 << 10, 1});
    const Outcome outcome = engine.run(copyRequest(path("big.bin"), path("Disc/big.bin")));
    QCOMPARE(outcome.code, result::Cancelled);
    QVERIFY(outcome.message.isEmpty()); // the user asked for it: no error window
    if (replacing) {
        // The old file must survive whole, which rules out writing the new bytes straight over it.
        QCOMPARE(readBytes(path("Disc/big.bin")), QByteArray("old contents"));
        QCOMPARE(entriesOf(path("Disc")), QStringList{"big.bin"});
    } else {
        QCOMPARE(entriesOf(path("Disc")), QStringList{});
    }
}

void TestShellProgressPosix::cancelledFolderKeepsOnlyWholeFiles()
{
    QDir().mkpath(path("Editor"));
    for (int i = 0; i < 4; ++i)
        writeBytes(path("Editor/part%1.bin").arg(i), randomBytes((1 << 20) + i));

    // 64 KiB chunks: the second file is stopped part-way.
    CancellingProgress progress(20);
    // part0.bin is exactly 1 MiB, 16 chunks; part1.bin is one byte longer and needs 17. A count of
    // 20 therefore falls after the first file and before the 33 that would finish both.
    CopyEngine engine(m_prompts, progress, CopyTuning{64 << 10, 1});
    QCOMPARE(engine.run(copyRequest(path("Editor"), path("Disc/Editor"))).code, result::Cancelled);

    // The new folder stands under its final name after a cancel, with the finished file in it.
    const QStringList copied = entriesOf(path("Disc/Editor"));
    QCOMPARE(copied, QStringList{"part0.bin"});
    QCOMPARE(readBytes(path("Disc/Editor/part0.bin")), readBytes(path("Editor/part0.bin")));
}

void TestShellProgressPosix::windowShowsAndCancels()
{
    writeBytes(path("big.bin"), randomBytes(1 << 20));
    ProgressWindows::setShowDelay(0);

    // Has to exist before runWithProgress, which returns only when the copy has ended.
    ProgressWindowCancel user;

    HoldingProgress progress;
    CopyEngine engine(m_prompts, progress, CopyTuning{64 << 10, 1});
    Outcome outcome;
    // The work writes `outcome` by reference, and it is read only after the call returns.
    runWithProgress(OperationKind::Copy, progress, nullptr,
                    [&] { outcome = engine.run(copyRequest(path("big.bin"), path("Disc/big.bin"))); });

    QCOMPARE(outcome.code, result::Cancelled);
    QVERIFY(user.modal);
    QVERIFY2(user.shownFile.endsWith("big.bin"), qPrintable(user.shownFile));
    QVERIFY(!QFileInfo::exists(path("Disc/big.bin")));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestShellProgressPosix)
#include "tst_shell_progress_posix.moc"
