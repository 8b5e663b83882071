// Replacing a file whole, where Linux's own file system comes in: modes, read-only folders and
// mounts, symbolic links and folder descriptors.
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

#include <sys/mount.h>

using namespace quenlo;
using namespace quenlo::testing;

class TestFilesPosix : public QObject {
    Q_OBJECT
private slots:
    void keepsModeOfReplacedFile();
    void readOnlyFolderRefusesCreation();
    void readOnlyFileSystemSaysSo();
    void linkAtNameFollowedOnlyOutsideTheTarget();
    void cleanUpStaysInsideTheTree();
    void longestNameStillLands();
};

void TestFilesPosix::keepsModeOfReplacedFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Size");
    writeBytes(path, "old");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QVERIFY(writeFileAtomically(path, "new").ok());
    QCOMPARE(QFile::permissions(path),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
}

void TestFilesPosix::readOnlyFolderRefusesCreation()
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

void TestFilesPosix::readOnlyFileSystemSaysSo()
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

void TestFilesPosix::linkAtNameFollowedOnlyOutsideTheTarget()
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

void TestFilesPosix::cleanUpStaysInsideTheTree()
{
    QTemporaryDir dir;
    const QString stale = ".setup.bin.quenlo-0123456789abcdef.tmp";
    for (const QString &folder : QStringList{"Disc/Games/Big", "outside", "Disc/Games/.hidden"})
        QVERIFY(QDir().mkpath(dir.filePath(folder)));
    for (const QString &file :
         QStringList{"Disc/Games/Big/" + stale, "Disc/" + stale, "Disc/Games/.hidden/" + stale, "outside/" + stale,
                     "Disc/Games/Big/.setup.bin.bak", "Disc/Games/Big/setup.bin"})
        writeBytes(dir.filePath(file), "x");
    // A link leading out and one up by "..": neither is entered.
    QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("Disc/Games/Out")));
    QVERIFY(QFile::link("../..", dir.filePath("Disc/Games/Up")));
    // A killed copy's temporary folder goes whole, read-only folders in it too; the link in it
    // goes as a name, and what it leads to stays.
    const QString tempFolder = "Disc/.Games.quenlo-0123456789abcdef.tmp";
    QVERIFY(QDir().mkpath(dir.filePath(tempFolder + "/Big/locked")));
    writeBytes(dir.filePath(tempFolder + "/Big/locked/setup.bin"), "x");
    QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath(tempFolder + "/Big/out")));
    QVERIFY(QFile::setPermissions(dir.filePath(tempFolder + "/Big/locked"), QFile::ReadOwner | QFile::ExeOwner));
    // A link of the scheme's name is itself a leftover: it goes, its target stays.
    QVERIFY(QFile::link(dir.filePath("outside/" + stale), dir.filePath("Disc/.x.quenlo-00000000000000aa.tmp")));

    const Fd disc(::open(QFile::encodeName(dir.filePath("Disc")).constData(), O_RDONLY | O_DIRECTORY));
    QCOMPARE(tempfile::removeLeftoversBelow(disc.get()), 5);
    QVERIFY(QFile::exists(dir.filePath("outside/" + stale)));
    QVERIFY(!QFileInfo::exists(dir.filePath(tempFolder)));
    QVERIFY(QFileInfo(dir.filePath("outside")).isDir());
    QCOMPARE(QDir(dir.filePath("Disc/Games/Big")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{".setup.bin.bak", "setup.bin"}));
    QCOMPARE(QDir(dir.filePath("Disc")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

void TestFilesPosix::longestNameStillLands()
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

QTEST_GUILESS_MAIN(TestFilesPosix)
#include "tst_files_posix.moc"
