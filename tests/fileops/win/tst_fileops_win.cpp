// The Windows backends through the program's own interfaces: CopyFiles through SHFileOperationW,
// the deletion of a folder held open, the confined walk and FolderSize, with Cyrillic names.
#include "base/paths.h"
#include "fileops/confined/confinedwalk.h"
#include "fileops/confined/programremoval.h"
#include "fileops/shell/myunit.h"
#include "fileops/space/foldersize.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// Runs copying, deletion, the confined walk, removal planning and FolderSize on real folders, each
// test in its own temporary one. writeFile builds the fixtures, making missing parent folders
// first, and windowsPath turns their paths into the backslash form handed to the code under test.
// Results are compared through contentsBelow, readBytes or the answers themselves. A failed check
// inside writeFile marks the test as failed but returns only from writeFile, so the calling test
// goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Fixture paths are put together with "/", which Qt accepts on Windows; the separators change only
// at the border to the tested interfaces.
QString windowsPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

class TestFileOpsWin : public QObject {
    Q_OBJECT
private slots:
    void copyFolderIntoMissingFolders();
    void copyOneFileUnderItsPath();
    void deleteOpenedProgramFolder();
    void walkWithCyrillicNames();
    void removalRefusesAnotherProgramsFolder_data();
    void removalRefusesAnotherProgramsFolder();
    void folderSizeOfCyrillicFolder();
};

void TestFileOpsWin::copyFolderIntoMissingFolders()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString source = scratch.path() + QStringLiteral("/Редактор");
    writeFile(source + "/editor.exe", "MZ editor");
    writeFile(source + QStringLiteral("/данные/словарь.txt"), "слова");
    writeFile(source + "/empty/.keep", "");
    // Neither of the two folders above the target exists yet, so the copy has to create them as
    // well.
    const QString target = scratch.path() + QStringLiteral("/Диск/Игры/Редактор");

    QVERIFY(CopyFiles(0, windowsPath(source), windowsPath(target), false, false));
    // Compares folders as well as files, so a missing or extra folder fails the test even if each
    // file arrived.
    QCOMPARE(contentsBelow(target, Folders::Listed), contentsBelow(source, Folders::Listed));
    QCOMPARE(readBytes(source + "/editor.exe"), QByteArray("MZ editor")); // the source stays
}

void TestFileOpsWin::copyOneFileUnderItsPath()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    writeFile(scratch.path() + "/tool.exe", "MZ tool");
    const QString target = scratch.path() + QStringLiteral("/Диск/Утилиты/Tool/tool.exe");

    QVERIFY(CopyFiles(0, windowsPath(scratch.path() + "/tool.exe"), windowsPath(target), false, false));
    QCOMPARE(readBytes(target), QByteArray("MZ tool"));
    // The target names the file itself: the copy must not make a folder called tool.exe and put
    // the file inside it.
    QVERIFY(QFileInfo(target).isFile());
}

void TestFileOpsWin::deleteOpenedProgramFolder()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString disc = scratch.path() + QStringLiteral("/Диск");
    writeFile(disc + QStringLiteral("/Игры/Тетрис/tetris.exe"), "MZ");
    writeFile(disc + QStringLiteral("/Игры/Тетрис/уровни/1.lvl"), "level");
    writeFile(disc + QStringLiteral("/Игры/Другая/other.exe"), "MZ other");
    // Windows refuses to delete a file with the read-only attribute, so the deletion has to cope
    // with that before the folder can go.
    QFile::setPermissions(disc + QStringLiteral("/Игры/Тетрис/tetris.exe"), QFile::ReadOwner); // read-only
    QMap<QString, QByteArray> expected = contentsBelow(disc, Folders::Listed);
    // Taken before the deletion and stripped of the program's own entries, this leaves "Игры" and
    // all of "Игры/Другая": the category and the sibling must survive. erase returns the next
    // iterator, so the loop steps forward itself only when it keeps an entry.
    for (auto it = expected.begin(); it != expected.end();)
        it = it.key().startsWith(QStringLiteral("Игры/Тетрис")) ? expected.erase(it) : std::next(it);

    {
        // Level 0 is the disc folder, 1 is "Игры" and 2 is "Тетрис", so fd(1) is the parent of the
        // folder to delete. The block ends the walk's life before the disc is listed again.
        const confined::Walk walk =
            confined::Walk::down(nativepath::encode(windowsPath(disc)), {nativepath::encode(QStringLiteral("Игры")),
                                                                         nativepath::encode(QStringLiteral("Тетрис"))});
        QVERIFY(walk.reached());
        shell::OpenedFolderDelete request;
        request.parentFd = walk.fd(1);
        request.folderFd = walk.fd(2);
        request.name = walk.name(2);
        request.path = walk.path(2);
        QCOMPARE(shell::DeleteOpenedFolder(request), 0);
    }
    // Where a deleted folder's name only goes with the last handle (wine), it is gone by now.
    QCOMPARE(contentsBelow(disc, Folders::Listed), expected);
}

void TestFileOpsWin::walkWithCyrillicNames()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    writeFile(scratch.path() + QStringLiteral("/Игры/Тетрис/tetris.exe"), "MZ");
    const std::string root = nativepath::encode(windowsPath(scratch.path()));
    const std::string games = nativepath::encode(QStringLiteral("Игры"));

    const confined::Walk reached = confined::Walk::down(root, {games, nativepath::encode(QStringLiteral("Тетрис"))});
    QVERIFY(reached.reached());
    QCOMPARE(nativepath::decode(reached.path(2)), windowsPath(scratch.path() + QStringLiteral("/Игры/Тетрис")));
    // The walk and a separate lookup by path must agree on which folder this is, not just on its
    // text.
    QCOMPARE(reached.identity(2), *confined::folderAt(reached.path(2)));

    // The last name exists but is a file, which must be told apart from the name that is missing
    // below.
    const confined::Walk file =
        confined::Walk::down(root, {games, nativepath::encode(QStringLiteral("Тетрис")), "tetris.exe"});
    QCOMPARE(file.stop(), confined::Walk::Stop::NotFolder);
    const confined::Walk missing = confined::Walk::down(root, {nativepath::encode(QStringLiteral("Музыка"))});
    QCOMPARE(missing.stop(), confined::Walk::Stop::Missing);
}

void TestFileOpsWin::folderSizeOfCyrillicFolder()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString disc = scratch.path() + QStringLiteral("/Диск");
    writeFile(disc + QStringLiteral("/Игры/Тетрис/tetris.exe"), QByteArray(600000, 'x'));
    writeFile(disc + QStringLiteral("/Игры/Тетрис/уровни/1.lvl"), QByteArray(400000, 'y'));
    writeFile(disc + "/Files.txt", "abc");

    // 600000 + 400000 + 3 bytes, from files at three different depths.
    QCOMPARE(FolderSize(windowsPath(disc)), quint64(1000003));
    // A trailing backslash must not change the total, and a folder that does not exist counts as 0
    // instead of failing.
    QCOMPARE(FolderSize(windowsPath(disc) + u'\\'), quint64(1000003));
    QCOMPARE(FolderSize(windowsPath(disc + QStringLiteral("/нет"))), quint64(0));
}

// Each row gives the other programs' paths relative to the disc. Removal is refused when another
// program's folder is the same as "Игры\Тетрис", lies inside it or contains it; a folder beside it
// does no harm.
void TestFileOpsWin::removalRefusesAnotherProgramsFolder_data()
{
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("alone") << QStringList{} << true;
    QTest::newRow("a sibling") << QStringList{QStringLiteral("Игры\\Другая\\other.exe")} << true;
    QTest::newRow("inside it") << QStringList{QStringLiteral("Игры\\Тетрис\\редактор\\edit.exe")} << false;
    QTest::newRow("the same folder") << QStringList{QStringLiteral("Игры\\Тетрис\\other.exe")} << false;
    // Here the other program's folder is "Игры" itself, and the folder to be removed is part of
    // it.
    QTest::newRow("its category") << QStringList{QStringLiteral("Игры\\cat.exe")} << false;
    // Through ".." the system reaches the program folder: what it reaches counts, not the text.
    QTest::newRow("reached through '..'")
        << QStringList{QStringLiteral("Игры\\Другая\\..\\Тетрис\\редактор\\edit.exe")} << false;
}

void TestFileOpsWin::removalRefusesAnotherProgramsFolder()
{
    QFETCH(QStringList, others);
    QFETCH(bool, allowed);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString disc = scratch.path() + QStringLiteral("/Диск");
    writeFile(disc + QStringLiteral("/Игры/Тетрис/tetris.exe"), "MZ");
    writeFile(disc + QStringLiteral("/Игры/Тетрис/редактор/edit.exe"), "MZ");
    // Тетрис\other.exe and Игры\cat.exe from the rows are never created: their folders alone must
    // be enough for a refusal. "Другая" has to exist for the row that goes through "..".
    writeFile(disc + QStringLiteral("/Игры/Другая/other.exe"), "MZ");

    // The program is named by its file, and the folder in question is the one holding it. The test
    // asks for the plan only and carries out no removal.
    const confined::RemovalPlan plan =
        confined::planRemoval(windowsPath(disc), QStringLiteral("Игры\\Тетрис\\tetris.exe"), others);
    QCOMPARE(plan.allowed(), allowed);
}

QTEST_MAIN(TestFileOpsWin)
#include "tst_fileops_win.moc"
