// Replacing a file whole: the previous file survives every failure.
#include "base/atomicfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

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
    QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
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

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
