// The Windows build's own half of the base and the picker, run under wine: AppDir and the
// per-user store, whole-file saves, single-file copies, the create-mode root check and the drives.
#include "appfiles/appfiles.h"
#include "base/appdir.h"
#include "base/atomicfile.h"
#include "base/copyfile.h"
#include "base/error.h"
#include "base/fd.h"
#include "base/system.h"
#include "base/readfile.h"
#include "picker/drivelist.h"
#include "picker/folderlist.h"
#include "testsupport.h"
#include "wizard/rules/programrules.h"
#include "wizard/rules/sourcenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <windows.h>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// A drive letter that names no drive here, as "Q:\".
QString missingDriveRoot()
{
    // Bit 0 stands for A:, bit 1 for B: and so on, so Q: is bit 16.
    const DWORD drives = GetLogicalDrives();
    for (int letter = 'Z'; letter >= 'D'; --letter)
        if (!(drives & (1u << (letter - 'A'))))
            return QString(QChar(letter)) + QStringLiteral(":\\");
    // With D: to Z: all in use there is no answer, and a test that needs a missing drive must
    // check for the empty string.
    return QString();
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Hidden and system entries are listed too, so that a temporary file left behind shows up in the
// comparisons. The order is by name, which lets tests compare whole lists.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Tests of the Windows half against real files. AppDir and APPDATA are state of the whole process,
// so each test sets what it needs and cleanup takes it back; the files live in a scratch folder of
// their own.
class TestWindowsPlatform : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so no row sees the files
    // of another.
    void init() { m_scratch = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        // An empty folder ends the override, and AppDir() is again the folder of the executable.
        // This runs after a failed test too, so the next one does not inherit its settings.
        setAppDirForTesting(QString());
        qunsetenv("APPDATA");
        m_scratch.reset();
    }

    void appDirIsTheExecutablesFolder();
    void userFolderFromAppData_data();
    void userFolderFromAppData();
    void writableAppDirKeepsTheFiles();
    void unwritableAppDirUsesAppData();

    void saveReplacesWholeAndLeavesNoTemporary();
    void saveRefusals_data();
    void saveRefusals();
    void readWholeFileErrors();
    void copyNeverReplaces();

    void createModeRoot_data();
    void createModeRoot();
    void drivesAreLettersWithSystemDrive();
    void folderListNormalises_data();
    void folderListNormalises();
    void folderListWalksFromTheDriveRoot();
    void sourceCheckWalksCyrillicFolders();

private:
    // Without a name this is the scratch folder itself, with no backslash at the end; with one,
    // the two are joined by a single backslash.
    QString scratch(const QString &name = QString()) const
    {
        return native(m_scratch->path()) + (name.isEmpty() ? QString() : u'\\' + name);
    }
    std::unique_ptr<QTemporaryDir> m_scratch;
};

void TestWindowsPlatform::appDirIsTheExecutablesFolder()
{
    // AppDir() is asked without an override here, so the test sees the folder the program itself
    // would use.
    setAppDirForTesting(QString());
    const QString exe = native(QCoreApplication::applicationFilePath());
    const QString dir = AppDir();
    QVERIFY2(dir.endsWith(u'\\'), qPrintable(dir));
    // Windows paths do not depend on letter case, so neither does the comparison. The + 1 keeps
    // the last backslash, which AppDir() has as well.
    QCOMPARE(dir.compare(exe.left(exe.lastIndexOf(u'\\') + 1), Qt::CaseInsensitive), 0);
    QVERIFY(QFileInfo::exists(dir + QFileInfo(exe).fileName()));
}

void TestWindowsPlatform::userFolderFromAppData_data()
{
    QTest::addColumn<QString>("appData");
    QTest::addColumn<QString>("folder");
    QTest::newRow("roaming profile") << R"(C:\Users\anna\AppData\Roaming)"
                                     << R"(C:\Users\anna\AppData\Roaming\Quenlo\)";
    QTest::newRow("trailing backslash") << R"(D:\Profile\)"
                                        << R"(D:\Profile\Quenlo\)";
    // The value is kept as it was given; only the part added to it is written with backslashes.
    QTest::newRow("forward slashes") << "C:/Users/anna"
                                     << R"(C:/Users/anna\Quenlo\)";
    // From here on the answer is empty: nothing set, no drive, a drive without its root, or a
    // network share.
    QTest::newRow("unset") << ""
                           << "";
    QTest::newRow("relative") << "AppData"
                              << "";
    QTest::newRow("drive-relative") << "C:AppData"
                                    << "";
    QTest::newRow("share") << R"(\\server\profiles\anna)"
                           << "";
}

void TestWindowsPlatform::userFolderFromAppData()
{
    QFETCH(QString, appData);
    QFETCH(QString, folder);
    QCOMPARE(userFilesDirForAppData(appData), folder);
}

void TestWindowsPlatform::writableAppDirKeepsTheFiles()
{
    // This folder is named but not made, so the check at the end can tell that nothing was written
    // to it.
    qputenv("APPDATA", scratch("Roaming").toUtf8());
    QVERIFY(QDir().mkpath(scratch("App")));
    setAppDirForTesting(scratch("App"));
    // An empty result means that the files stay in AppDir.
    QCOMPARE(userFilesDir(), QString());
    appfiles::SaveList({QStringLiteral("Игры"), QStringLiteral("Tools")});
    // Cyrillic letters take one byte each in the file, four for "Игры", and every entry ends in CR
    // LF.
    QCOMPARE(readBytes(scratch(R"(App\list)")), QByteArray("\xc8\xe3\xf0\xfb\r\nTools\r\n"));
    QVERIFY(!QFileInfo::exists(scratch("Roaming")));
}

void TestWindowsPlatform::unwritableAppDirUsesAppData()
{
    // Nothing can be created on a drive that is not there, as nothing can in Program Files.
    const QString missing = missingDriveRoot();
    QVERIFY(!missing.isEmpty());
    const QString appDir = missing + QStringLiteral(R"(Program Files\Quenlo)");
    qputenv("APPDATA", scratch(R"(Profile\Roaming)").toUtf8());
    setAppDirForTesting(appDir);
    QCOMPARE(userFilesDir(), scratch(R"(Profile\Roaming\Quenlo\)"));

    // Before the first save, the read names AppDir's own list.
    try {
        // The read must throw, since neither AppDir nor the user's folder holds a list yet.
        appfiles::LoadList();
        QFAIL("a list was read that is nowhere");
    } catch (const RuntimeError &e) {
        // Only the start of the message is fixed here; what follows the file's name is left open.
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\\list\". ").arg(appDir)),
                 qPrintable(e.message()));
    }

    // The save makes the missing levels of %APPDATA%, and the next read sees the user's copy.
    appfiles::SaveList({QStringLiteral("Игры"), QString(), QStringLiteral("Tools")});
    appfiles::WriteSizeFile(QStringLiteral("700"));
    // The empty entry in the middle stays as a line of its own, so the entries after it keep their
    // positions when the list is read back.
    QCOMPARE(readBytes(scratch(R"(Profile\Roaming\Quenlo\list)")), QByteArray("\xc8\xe3\xf0\xfb\r\n\r\nTools\r\n"));
    QCOMPARE(readBytes(scratch(R"(Profile\Roaming\Quenlo\Size)")), QByteArray("700\r\n"));
    QCOMPARE(appfiles::LoadList(), (QStringList{QStringLiteral("Игры"), QString(), QStringLiteral("Tools")}));
    QCOMPARE(appfiles::ReadSizeFile(), QStringLiteral("700"));
}

void TestWindowsPlatform::saveReplacesWholeAndLeavesNoTemporary()
{
    const QString path = scratch("Files.txt");
    // The old content differs from the new in length and bytes, so any rest of it would show in
    // the comparison.
    writeBytes(path, QByteArray(5000, 'x'));
    // A temporary file of a killed earlier write, and a file that only looks like one.
    writeBytes(scratch(".Files.txt.quenlo-0123456789abcdef.tmp"), "stale");
    writeBytes(scratch(".Files.txt.keep-me"), "mine");

    const QByteArray bytes = randomBytes(300000, 7);
    const WriteOutcome outcome = writeFileAtomically(path, bytes);
    QVERIFY(outcome.ok());
    QCOMPARE(readBytes(path), bytes);
    // The stale temporary file is gone, while the file that shares only the beginning of its name
    // is still there.
    QCOMPARE(namesIn(scratch()), (QStringList{".Files.txt.keep-me", "Files.txt"}));

    // A new file, in a folder named with Cyrillic letters.
    QVERIFY(QDir().mkpath(scratch("Диск")));
    QVERIFY(writeFileAtomically(scratch(R"(Диск\AutoRun.inf)"), "[autorun]\r\n").ok());
    QCOMPARE(readBytes(scratch(R"(Диск\AutoRun.inf)")), QByteArray("[autorun]\r\n"));
    QCOMPARE(namesIn(scratch("Диск")), QStringList{"AutoRun.inf"});
}

void TestWindowsPlatform::saveRefusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("read-only file") << "read-only" << EACCES << "File access denied";
    // The error differs from that of a read-only file, but the user is shown the same text.
    QTest::newRow("folder of that name") << "folder" << EISDIR << "File access denied";
    QTest::newRow("missing folder") << "missing" << ENOENT << "Invalid filename";
}

void TestWindowsPlatform::saveRefusals()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    QFETCH(QString, text);
    QString path = scratch("AutoRun.inf");
    if (kind == "read-only") {
        writeBytes(path, "old");
        QVERIFY(makeReadOnly(path));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        path = scratch(R"(Gone\AutoRun.inf)");
    }
    // Taken after the preparation, so an equal list later means that the refused save neither left
    // a temporary file nor removed anything.
    const QStringList before = namesIn(scratch());
    const WriteOutcome outcome = writeFileAtomically(path, "[autorun]\r\n");
    // Each refusal must come at the Create stage, and for the read-only file the old bytes are
    // checked below as well.
    QCOMPARE(int(outcome.stage), int(WriteOutcome::Create));
    QCOMPARE(outcome.error, error);
    QCOMPARE(ioErrorText(outcome.error, path), text);
    QCOMPARE(namesIn(scratch()), before);
    if (kind == "read-only") {
        QCOMPARE(readBytes(path), QByteArray("old"));
        // Windows does not delete a file marked read-only, so the mark is taken off before cleanup
        // removes the folder.
        makeWritable(path);
    }
}

void TestWindowsPlatform::readWholeFileErrors()
{
    // A known value, to show that the failed reads leave the caller's buffer alone. The result is
    // an errno, with 0 for success.
    QByteArray bytes = "unchanged";
    QCOMPARE(readWholeFile(scratch("nothing"), bytes), ENOENT);
    QCOMPARE(readWholeFile(scratch(), bytes), EISDIR);
    QCOMPARE(bytes, QByteArray("unchanged"));
    const QByteArray data = randomBytes(200000, 3);
    writeBytes(scratch("list"), data);
    QCOMPARE(readWholeFile(scratch("list"), bytes), 0);
    QCOMPARE(bytes, data);
}

void TestWindowsPlatform::copyNeverReplaces()
{
    const QByteArray launcher = randomBytes(70000, 1);
    writeBytes(scratch("Autorun.exe"), launcher);
    QVERIFY(QDir().mkpath(scratch("Disc")));

    // The copy takes its destination as an open folder and a bare name, not as a path, so the
    // folder must stay open for all the copies below.
    const Fd disc = openFolderForNames(scratch("Disc"));
    QVERIFY(disc.valid());
    QVERIFY(copyFileWithoutReplacing(scratch("Autorun.exe"), disc.get(), "Autorun.exe"));
    QCOMPARE(readBytes(scratch(R"(Disc\Autorun.exe)")), launcher);

    // A second copy of another file leaves the first one as it is.
    writeBytes(scratch("Other.exe"), "other");
    QVERIFY(!copyFileWithoutReplacing(scratch("Other.exe"), disc.get(), "Autorun.exe"));
    QCOMPARE(readBytes(scratch(R"(Disc\Autorun.exe)")), launcher);

    // Neither a missing source nor a folder is copied.
    QVERIFY(!copyFileWithoutReplacing(scratch("missing.ico"), disc.get(), "Icon.ico"));
    QVERIFY(!copyFileWithoutReplacing(scratch("Disc"), disc.get(), "Icon.ico"));
    // The refused copies must not leave an empty or partial Icon.ico behind either.
    QCOMPARE(namesIn(scratch("Disc")), QStringList{"Autorun.exe"});
}

void TestWindowsPlatform::createModeRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    const QString missing = missingDriveRoot();
    QTest::newRow("system drive root") << R"(C:\)" << true;
    QTest::newRow("new folder on the system drive") << R"(C:\Disc)" << true;
    // Only the drive has to exist; the folders below it may all be missing.
    QTest::newRow("parent missing") << R"(c:\No\Such\Disc)" << true;
    QTest::newRow("forward slash") << "C:/Disc" << true;
    // If every letter were taken, this row would shrink to "Disc", which is refused as well.
    QTest::newRow("missing drive") << missing + "Disc" << false;
    QTest::newRow("drive without root") << "C:" << false;
    QTest::newRow("drive-relative") << "C:Disc" << false;
    QTest::newRow("share") << R"(\\server\share\Disc)" << false;
    // This path has a root but no drive, so what it means would depend on the current drive.
    QTest::newRow("current drive's root") << R"(\Disc)" << false;
    QTest::newRow("relative") << "Disc" << false;
    QTest::newRow("empty") << "" << false;
}

void TestWindowsPlatform::createModeRoot()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QCOMPARE(targetRootExists(path), accepted);
}

void TestWindowsPlatform::drivesAreLettersWithSystemDrive()
{
    const QList<picker::Volume> volumes = picker::DriveList::mountedVolumes();
    QVERIFY(!volumes.isEmpty());
    static const QRegularExpression root(QStringLiteral(R"(^[A-Z]:\\$)"));
    for (const picker::Volume &volume : volumes)
        QVERIFY2(root.match(volume.root).hasMatch(), qPrintable(volume.root));

    picker::DriveList drives;
    drives.setVolumes(volumes);
    // setVolumes adds the system drive to a list that lacks it, as the empty list below shows, so
    // an equal count means that nothing had to be added.
    QCOMPARE(drives.volumes().size(), volumes.size()); // the system drive is among them
    const QStringList roots = [&] {
        QStringList r;
        for (const picker::Volume &v : drives.volumes())
            r << v.root;
        return r;
    }();
    // The picker must offer the drives in letter order; a sorted copy of the roots is the measure.
    QStringList sorted = roots;
    sorted.sort();
    QCOMPARE(roots, sorted);
    // volumeOf gives the position of the path's drive in the list, and a lower-case letter must
    // find it too.
    QCOMPARE(drives.volumeOf(QStringLiteral(R"(c:\windows\system32)")), int(roots.indexOf(R"(C:\)")));

    // With no drives reported, the system drive is still offered.
    picker::DriveList none;
    none.setVolumes({});
    QCOMPARE(none.volumes().size(), 1);
    QCOMPARE(none.volumes().first().root, QStringLiteral(R"(C:\)"));
}

void TestWindowsPlatform::folderListNormalises_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("forward slashes") << "C:/Disc/Games"
                                     << R"(C:\Disc\Games)";
    QTest::newRow("lower-case drive") << R"(c:\Disc)"
                                      << R"(C:\Disc)";
    // The backslash at the end goes, except for a bare root, which is not complete without it.
    QTest::newRow("trailing backslash") << R"(C:\Disc\)"
                                        << R"(C:\Disc)";
    // The "." is dropped and ".." takes "b" with it, which leaves a and c.
    QTest::newRow("dots") << R"(C:\a\.\b\..\c)"
                          << R"(C:\a\c)";
    // Going up from the root stays at the root, however many ".." follow.
    QTest::newRow("above the root") << R"(C:\..\..)"
                                    << R"(C:\)";
    QTest::newRow("root") << R"(C:\)"
                          << R"(C:\)";
}

void TestWindowsPlatform::folderListNormalises()
{
    QFETCH(QString, folder);
    QFETCH(QString, normalised);
    QCOMPARE(picker::FolderList::normalised(folder), normalised);
}

void TestWindowsPlatform::folderListWalksFromTheDriveRoot()
{
    // The folders are made out of order, so the order A, b, c expected below has to come from the
    // list itself.
    for (const char *name : {"Диск\\b", "Диск\\A", "Диск\\c", "Диск\\Hidden"})
        QVERIFY(QDir().mkpath(scratch(QString::fromUtf8(name))));
    QVERIFY(SetFileAttributesW(scratch(R"(Диск\Hidden)").toStdWString().c_str(), FILE_ATTRIBUTE_HIDDEN));
    makeFile(scratch(R"(Диск\Files.txt)"), QByteArray());
    const QString folder = scratch("Диск");

    picker::FolderList list(folder);
    QCOMPARE(list.currentFolder(), folder);
    // This is a reference into the list, so it is used only before open() changes the current
    // folder.
    const QList<picker::FolderEntry> &entries = list.entries();
    // The first entry is the drive, the first three characters of the path, such as "C:\". The
    // entries after it lead down to the current folder.
    QCOMPARE(entries.first().path, folder.left(3));
    QCOMPARE(entries.first().name, folder.left(3));
    QVERIFY(folder.left(3).endsWith(u'\\'));
    QCOMPARE(entries.at(list.currentRow()).path, folder);
    // Rows after the current one are its subfolders. Files.txt lies in the same folder and must
    // not appear among them.
    QStringList below;
    for (int i = list.currentRow() + 1; i < entries.size(); ++i)
        below << entries.at(i).path;
    // Hidden folders are left out, as Explorer leaves them out.
    QCOMPARE(below, (QStringList{folder + R"(\A)", folder + R"(\b)", folder + R"(\c)"}));

    // Opening the root entry shows the drive's root with its backslash.
    list.open(0);
    QCOMPARE(list.currentFolder(), folder.left(3));
    // A root already ends in a backslash and gets the name alone, while a deeper folder needs a
    // backslash between.
    QCOMPARE(picker::catalogueFileIn(list.currentFolder()), folder.left(3) + "Files.txt");
    QCOMPARE(picker::catalogueFileIn(folder), folder + R"(\Files.txt)");
    QVERIFY(picker::isCatalogueFile(picker::catalogueFileIn(folder)));
}

void TestWindowsPlatform::sourceCheckWalksCyrillicFolders()
{
    // Three levels of Cyrillic folders; the deep file only breaks the disc's path length once
    // the program lies far below the disc's root, and the destination holds one name in
    // another letter case.
    const QString source = scratch(QStringLiteral("Редактор"));
    makeFile(source + QStringLiteral("\\Данные\\Глубоко\\файл.txt"), QByteArray("x"));
    makeFile(source + QStringLiteral("\\readme.txt"), QByteArray("y"));
    const QString destination = scratch(QStringLiteral("Диск\\Игры\\Редактор"));
    makeFile(destination + QStringLiteral("\\README.TXT"), QByteArray("z"));

    // Placed at the root and with no destination to compare with, the same files give no offence.
    const SourceNames shallow = offendingSourceNames(source, 0, 10, {}, QString());
    QCOMPARE(shallow.count, 0);
    const SourceNames deep = offendingSourceNames(source, 100, 10, {}, destination);
    // Each file offends once: the 23 characters of "Данные/Глубоко/файл.txt" are too many after
    // 100 others, and readme.txt meets README.TXT in the destination.
    QCOMPARE(deep.count, 2);
    QVERIFY2(deep.offences.join(u'\n').contains(QStringLiteral("Данные/Глубоко/файл.txt")),
             qPrintable(deep.offences.join(u'\n')));
    // A clash is reported with the name as the destination spells it.
    QVERIFY2(deep.offences.join(u'\n').contains(QStringLiteral("«README.TXT»")), qPrintable(deep.offences.join(u'\n')));
}

// This main makes a QCoreApplication, which applicationFilePath() needs, and no window system.
QTEST_GUILESS_MAIN(TestWindowsPlatform)
#include "tst_win_platform.moc"
