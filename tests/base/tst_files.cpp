// Replacing a file whole: the previous file survives every failure.
#include "base/atomicfile.h"
#include "base/fd.h"
#include "base/tempfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <thread>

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
    void linkAtNameFollowedOnlyOutsideTheTarget();
    void twoSavesOfOneFileAtOnce();
    void cleanUpStaysInsideTheTree();
    void longestNameStillLands();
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

void TestFiles::linkAtNameFollowedOnlyOutsideTheTarget()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("outside"));
    QDir().mkpath(dir.filePath("Disc"));
    writeBytes(dir.filePath("outside/notes.txt"), "precious user notes");
    QVERIFY(QFile::link(dir.filePath("outside/notes.txt"), dir.filePath("Disc/Files.txt")));
    // The target folder's own file: the link goes, the file takes its place.
    QVERIFY(replaceFileInFolder(dir.filePath("Disc/Files.txt"), "A\r\n").ok());
    QVERIFY(!QFileInfo(dir.filePath("Disc/Files.txt")).isSymLink());
    QCOMPARE(readBytes(dir.filePath("Disc/Files.txt")), QByteArray("A\r\n"));
    QCOMPARE(readBytes(dir.filePath("outside/notes.txt")), QByteArray("precious user notes"));
    // The files beside the executable: a link there is the user's choice of place.
    QVERIFY(QFile::link(dir.filePath("outside/notes.txt"), dir.filePath("list")));
    QVERIFY(writeFileAtomically(dir.filePath("list"), "Games\r\n").ok());
    QVERIFY(QFileInfo(dir.filePath("list")).isSymLink());
    QCOMPARE(readBytes(dir.filePath("outside/notes.txt")), QByteArray("Games\r\n"));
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
            while (ready < 2) {}
            ok = writeFileAtomically(path, text).ok();
        };
        bool first = false, second = false;
        std::thread a(save, "first\r\n", std::ref(first));
        std::thread b(save, "second\r\n", std::ref(second));
        a.join();
        b.join();
        failed += int(!first) + int(!second);
        const QByteArray now = readBytes(path);
        QVERIFY2(now == "first\r\n" || now == "second\r\n", now.constData());
    }
    QCOMPARE(failed, 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Files.txt"});
}

void TestFiles::cleanUpStaysInsideTheTree()
{
    QTemporaryDir dir;
    const QString stale = ".setup.bin.quenlo-0123456789abcdef.tmp";
    for (const QString &folder : QStringList{"Disc/Games/Big", "outside", "Disc/Games/.hidden"})
        QVERIFY(QDir().mkpath(dir.filePath(folder)));
    for (const QString &file :
         QStringList{"Disc/Games/Big/" + stale, "Disc/" + stale, "Disc/Games/.hidden/" + stale, "outside/" + stale,
                     "Disc/Games/Big/.setup.bin.bak", "Disc/Games/Big/setup.bin"})
        writeBytes(dir.filePath(file), "x");
    // A link leading out, one up by "..", and a folder of the scheme's name: none is entered.
    QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("Disc/Games/Out")));
    QVERIFY(QFile::link("../..", dir.filePath("Disc/Games/Up")));
    QVERIFY(QDir().mkpath(dir.filePath("Disc/.Games.quenlo-0123456789abcdef.tmp")));
    // A link of the scheme's name is itself a leftover: it goes, its target stays.
    QVERIFY(QFile::link(dir.filePath("outside/" + stale), dir.filePath("Disc/.x.quenlo-00000000000000aa.tmp")));

    const Fd disc(::open(QFile::encodeName(dir.filePath("Disc")).constData(), O_RDONLY | O_DIRECTORY));
    QCOMPARE(tempfile::removeLeftoversBelow(disc.get()), 4);
    QVERIFY(QFile::exists(dir.filePath("outside/" + stale)));
    QVERIFY(QFileInfo(dir.filePath("Disc/.Games.quenlo-0123456789abcdef.tmp")).isDir());
    QCOMPARE(QDir(dir.filePath("Disc/Games/Big")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{".setup.bin.bak", "setup.bin"}));
    QCOMPARE(QDir(dir.filePath("Disc")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

void TestFiles::longestNameStillLands()
{
    // 255 bytes, the most a name may have: its temporary cannot be longer, and no character is cut.
    QTemporaryDir dir;
    const std::string name = std::string(1, 'a') + QString(127, QChar(0x0416)).toStdString(); // "Ж" is 2 bytes
    QCOMPARE(name.size(), size_t(255));
    const Fd folder(::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY));
    tempfile::TempFile temp;
    QCOMPARE(temp.create(folder.get(), name, 0644), 0);
    QVERIFY(temp.name().size() <= 255);
    QVERIFY(tempfile::isTemporary(temp.name()));
    QVERIFY(!QString::fromUtf8(temp.name().c_str()).contains(QChar::ReplacementCharacter));
    QCOMPARE(temp.land(false), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromStdString(name)});
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
