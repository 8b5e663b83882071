// Replacing a file whole: the previous file survives every failure.
#include "base/atomicfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

#include <sys/mount.h>

using namespace quenlo;
using namespace quenlo::testing;

class TestFiles : public QObject {
    Q_OBJECT
private slots:
    void writesAndReplaces();
    void keepsModeOfReplacedFile();
    void readOnlyFileIsNotReplaced();
    void readOnlyFolderRefusesCreation();
    void missingFolderOnTheWay();
    void folderOfThatName();
    void leavesNoTemporaryFiles();
    void staleTemporariesRemovedAtNextSave();
    void readOnlyFileSystemSaysSo();
};

void TestFiles::writesAndReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list");
    QVERIFY(writeFileAtomically(path, "one\r\n").ok());
    QCOMPARE(readBytes(path), QByteArray("one\r\n"));
    QVERIFY(writeFileAtomically(path, "").ok());
    QCOMPARE(readBytes(path), QByteArray());
}

void TestFiles::keepsModeOfReplacedFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Size");
    writeBytes(path, "old");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QVERIFY(writeFileAtomically(path, "new").ok());
    QCOMPARE(QFile::permissions(path),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
}

void TestFiles::readOnlyFileIsNotReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("AutoRun.inf");
    writeBytes(path, "old");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const WriteOutcome outcome = writeFileAtomically(path, "new");
    QCOMPARE(outcome.stage, WriteOutcome::Create);
    QCOMPARE(outcome.error, EACCES);
    QCOMPARE(readBytes(path), QByteArray("old"));
}

void TestFiles::readOnlyFolderRefusesCreation()
{
    QTemporaryDir dir;
    QDir().mkdir(dir.filePath("ro"));
    const QString folder = dir.filePath("ro");
    writeBytes(folder + "/list", "old");
    if (!makeReadOnly(folder))
        QSKIP("this machine cannot make a folder read-only");
    const WriteOutcome outcome = writeFileAtomically(folder + "/list", "new");
    makeWritable(folder);
    QCOMPARE(outcome.stage, WriteOutcome::Create);
    QVERIFY(outcome.error == EACCES || outcome.error == EPERM);
    QCOMPARE(readBytes(folder + "/list"), QByteArray("old"));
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
    QDir().mkdir(dir.filePath("Files.txt"));
    const WriteOutcome outcome = writeFileAtomically(dir.filePath("Files.txt"), "x");
    QCOMPARE(outcome.stage, WriteOutcome::Create);
    QCOMPARE(outcome.error, EISDIR);
}

void TestFiles::leavesNoTemporaryFiles()
{
    QTemporaryDir dir;
    QVERIFY(writeFileAtomically(dir.filePath("list"), "a\r\n").ok());
    QFile::setPermissions(dir.filePath("list"), QFile::ReadOwner);
    QVERIFY(!writeFileAtomically(dir.filePath("list"), "b\r\n").ok());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"list"});
}

void TestFiles::staleTemporariesRemovedAtNextSave()
{
    QTemporaryDir dir;
    // As a kill -9 during two earlier saves leaves them; the user's own look-alikes stay.
    const QStringList stale{".Files.txt.quenlo-0123456789abcdef.tmp", ".Files.txt.quenlo-00000000000000ff.tmp"};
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
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    QCOMPARE(readBytes(dir.filePath("Files.txt")), QByteArray("A\r\n"));
}

void TestFiles::readOnlyFileSystemSaysSo()
{
    // A read-only bind mount needs privileges that a test machine may not give.
    QTemporaryDir dir, view;
    writeBytes(dir.filePath("Files.txt"), "old");
    const QByteArray from = QFile::encodeName(dir.path()), to = QFile::encodeName(view.path());
    if (::mount(from.constData(), to.constData(), nullptr, MS_BIND, nullptr) != 0)
        QSKIP("this machine cannot make a read-only mount");
    const bool readOnly = ::mount(nullptr, to.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    const WriteOutcome outcome = writeFileAtomically(view.filePath("Files.txt"), "new");
    ::umount(to.constData());
    if (!readOnly)
        QSKIP("this machine cannot make a read-only mount");
    QCOMPARE(outcome.stage, WriteOutcome::Create);
    QCOMPARE(outcome.error, EROFS);
    QCOMPARE(readBytes(dir.filePath("Files.txt")), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
