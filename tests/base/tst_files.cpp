// Replacing a file whole: the previous file survives every failure.
#include "base/atomicfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <thread>

using namespace quenlo;
using namespace quenlo::testing;

// Saves through writeFileAtomically into real folders and then checks both the returned
// WriteOutcome (a stage and an errno value) and what lies on disk. The refusals whose stage is
// checked must stop at Create. Other tests look for leftover temporaries and race two threads on
// one name. Each test makes its own QTemporaryDir, so they share no state and need no order.
class TestFiles : public QObject {
    Q_OBJECT
private slots:
    void writesAndReplaces();
    void readOnlyFileIsNotReplaced();
    void missingFolderOnTheWay();
    void folderOfThatName();
    void leavesNoTemporaryFiles();
    void staleTemporariesRemovedAtNextSave();
    void twoSavesOfOneFileAtOnce();
};

void TestFiles::writesAndReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list");
    QVERIFY(writeFileAtomically(path, "one\r\n").ok());
    QCOMPARE(readBytes(path), QByteArray("one\r\n"));
    // Empty text is a valid save: it succeeds over the existing file, and none of the five earlier
    // bytes remain.
    QVERIFY(writeFileAtomically(path, "").ok());
    QCOMPARE(readBytes(path), QByteArray());
}

void TestFiles::readOnlyFileIsNotReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("AutoRun.inf");
    writeBytes(path, "old");
    // On POSIX a rename over a file asks for write permission on the folder, not on the file, so
    // EACCES has to come from a check of the old file itself.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const WriteOutcome outcome = writeFileAtomically(path, "new");
    QCOMPARE(outcome.stage, WriteOutcome::Create);
    QCOMPARE(outcome.error, EACCES);
    QCOMPARE(readBytes(path), QByteArray("old"));
}

void TestFiles::missingFolderOnTheWay()
{
    QTemporaryDir dir;
    const WriteOutcome outcome = writeFileAtomically(dir.filePath("gone/AutoRun.inf"), "x");
    QCOMPARE(outcome.stage, WriteOutcome::Create);
    QCOMPARE(outcome.error, ENOENT);
}

void TestFiles::folderOfThatName()
{
    QTemporaryDir dir;
    // The folder takes the target's name, which must be noticed at Create and not when the
    // finished file is moved.
    QDir().mkdir(dir.filePath("Files.txt"));
    const WriteOutcome outcome = writeFileAtomically(dir.filePath("Files.txt"), "x");
    QCOMPARE(outcome.stage, WriteOutcome::Create);
    QCOMPARE(outcome.error, EISDIR);
}

void TestFiles::leavesNoTemporaryFiles()
{
    QTemporaryDir dir;
    QVERIFY(writeFileAtomically(dir.filePath("list"), "a\r\n").ok());
    // Makes the next save fail, so the one listing below covers a successful and a refused save.
    QFile::setPermissions(dir.filePath("list"), QFile::ReadOwner);
    QVERIFY(!writeFileAtomically(dir.filePath("list"), "b\r\n").ok());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"list"});
}

void TestFiles::staleTemporariesRemovedAtNextSave()
{
    QTemporaryDir dir;
    // As a kill -9 during two earlier saves leaves them; the user's own look-alikes stay.
    const QStringList stale{".Files.txt.quenlo-0123456789abcdef.tmp", ".Files.txt.quenlo-00000000000000ff.tmp"};
    // Each name misses the pattern somewhere: no scheme at all, another file's name, or 4 hex
    // digits where the stale ones have 16.
    const QStringList kept{".Files.txt.bak",
                           ".Files.txt.v1",
                           ".Files.txt.abc123",
                           ".list.quenlo-0123456789abcdef.tmp",
                           ".Files.txt.quenlo-0123.tmp",
                           "Files.txt.abc"};
    for (const QString &name : stale + kept)
        writeBytes(dir.filePath(name), QByteArray(1000, 'x'));
    QVERIFY(writeFileAtomically(dir.filePath("Files.txt"), "A\r\n").ok());
    QStringList expected = kept;
    expected << "Files.txt";
    // The lists are compared by position, so the added name must be sorted in.
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    QCOMPARE(readBytes(dir.filePath("Files.txt")), QByteArray("A\r\n"));
}

void TestFiles::twoSavesOfOneFileAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Files.txt");
    int failed = 0;
    for (int round = 0; round < 30; ++round) {
        std::atomic<int> ready{0};
        auto save = [&](const char *text, bool &ok) {
            ++ready;
            // Spins until both threads have arrived, so that the two saves overlap as far as
            // possible.
            while (ready < 2) {}
            ok = writeFileAtomically(path, text).ok();
        };
        bool first = false, second = false;
        std::thread a(save, "first\r\n", std::ref(first));
        std::thread b(save, "second\r\n", std::ref(second));
        a.join();
        b.join();
        // Both saves must report success, although only one text survives; neither may remove the
        // other's temporary while it is in use.
        failed += int(!first) + int(!second);
        const QByteArray now = readBytes(path);
        QVERIFY2(now == "first\r\n" || now == "second\r\n", now.constData());
    }
    QCOMPARE(failed, 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Files.txt"});
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
