// A program's folder in the target folder: the cases only Linux can set up (links in the target
// folder, each of which must leave what lies outside untouched) and the freedesktop trash, which
// the test can hold in a folder of its own.
#include "ui/messagebox.h"
#include "fileops/programs/destination.h"
#include "fileops/programs/removal.h"
#include "fileops/programs/unlisted.h"
#include "shelltree.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo;
using namespace quenlo::programs;
using namespace quenlo::testing;

class TestProgramsPosix : public QObject {
    Q_OBJECT
private slots:
    void init();
    void linkedCategoryNeverEntered();
    void unlistedBehindALinkStay();
    void unlistedGoToTheTrash();
    void withoutTrashUnlistedAreDeleted();
    void linkSwappedInAfterTheCheckIsNotTrashed();
};

void TestProgramsPosix::init()
{
    MessageBoxes::reset();
    MessageBoxes::setHeadless(true);
}

// "Games" in the target folder is a link to a folder outside: neither Add nor Delete, in any
// letter case, reaches through it.
void TestProgramsPosix::linkedCategoryNeverEntered()
{
    QTemporaryDir scratch;
    const QString target = scratch.filePath("Disc");
    makeFile(scratch.filePath("outside/Editor/keep.txt"), "outside");
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QFile::link(scratch.filePath("outside"), target + "/Games"));

    const Destination d = inspectDestination({target, "Games", "Editor"});
    QCOMPARE(d.refusal, target + "/Games");
    undoFailedCopy({target, "Games", "Editor"}, d);
    QCOMPARE(removeProgramFiles(target, R"(GAMES\editor\e.exe)", {}).result, FilesRemoval::Result::Refused);
    QCOMPARE(removeProgramFiles(target, R"(Games\Editor\e.exe)", {}).result, FilesRemoval::Result::Refused);
    QCOMPARE(readBytes(scratch.filePath("outside/Editor/keep.txt")), QByteArray("outside"));
    QVERIFY(QFileInfo(target + "/Games").isSymLink());
}

void TestProgramsPosix::unlistedBehindALinkStay()
{
    QTemporaryDir home;
    const ScratchTrash trash(home.path());
    QTemporaryDir scratch;
    const QString target = scratch.filePath("Disc");
    makeFile(scratch.filePath("outside/Victim/keep.txt"), "outside");
    makeFile(target + "/Games/Big/setup.bin", "half");
    QVERIFY(QFile::link(scratch.filePath("outside"), target + "/Out"));
    // The check never lists what lies behind a link; named anyway, it is refused.
    QCOMPARE(unlistedFolders({}, target), QStringList{"Games/Big"});
    const Discarded done = discardUnlisted(target, {"Out/Victim", "Games/Big"}, {});
    QCOMPARE(done.kept, QStringList{"Out/Victim"});
    QCOMPARE(done.trashed, QStringList{"Games/Big"});
    QCOMPARE(readBytes(scratch.filePath("outside/Victim/keep.txt")), QByteArray("outside"));
    QCOMPARE(*trash.trashed(), QStringList{"Big"});
}

void TestProgramsPosix::unlistedGoToTheTrash()
{
    QTemporaryDir home;
    const ScratchTrash trash(home.path());
    QTemporaryDir target;
    makeTree(target.path(), {"Games/Editor/e.exe=MZ", "Games/Big/setup.bin=half", "Tools/Part/p.bin=part"});
    const QStringList entries{R"(Games\Editor\e.exe)"};
    const Discarded done = discardUnlisted(target.path(), {"Games/Big", "Tools/Part", "Games/Editor"}, entries);
    QCOMPARE(done.trashed, (QStringList{"Games/Big", "Tools/Part"}));
    QVERIFY(done.deleted.isEmpty());
    QCOMPARE(done.kept, QStringList{"Games/Editor"}); // a record's own folder is never taken
    QCOMPARE(*trash.trashed(), (QStringList{"Big", "Part"}));
    QCOMPARE(readBytes(home.filePath("share/Trash/files/Big/setup.bin")), QByteArray("half"));
    // The category left empty goes; one still holding a program stays.
    QVERIFY(!QFileInfo::exists(target.filePath("Tools")));
    QVERIFY(QFileInfo(target.filePath("Games/Editor/e.exe")).isFile());
    QVERIFY(MessageBoxes::takeShown().isEmpty());
}

void TestProgramsPosix::withoutTrashUnlistedAreDeleted()
{
    QTemporaryDir home;
    const ScratchTrash trash(home.path());
    // A trash that cannot be made, as on a file system without one.
    writeBytes(home.filePath("share/Trash"), "not a folder");
    QTemporaryDir target;
    makeTree(target.path(), {"Games/Big/setup.bin=half"});
    const Discarded done = discardUnlisted(target.path(), {"Games/Big"}, {});
    QVERIFY(done.trashed.isEmpty());
    QCOMPARE(done.deleted, QStringList{"Games/Big"});
    QVERIFY(!QFileInfo::exists(target.filePath("Games")));
}

// The trash is handed a path: between the walk that vetted the folder and that call, "Games" is
// swapped for a link to a folder outside holding a "Big" of its own. The look just before the
// call sees it, and nothing goes.
void TestProgramsPosix::linkSwappedInAfterTheCheckIsNotTrashed()
{
    QTemporaryDir home;
    const ScratchTrash trash(home.path());
    QTemporaryDir scratch;
    const QString target = scratch.filePath("Disc");
    makeFile(target + "/Games/Big/setup.bin", "half");
    makeFile(scratch.filePath("outside/Big/mine.txt"), "the user's");
    const Discarded done = discardUnlisted(target, {"Games/Big"}, {}, [&](const QString &) {
        QVERIFY(QFile::rename(target + "/Games", target + "/Moved"));
        QVERIFY(QFile::link(scratch.filePath("outside"), target + "/Games"));
    });
    QCOMPARE(done.kept, QStringList{"Games/Big"});
    QVERIFY(done.trashed.isEmpty() && done.deleted.isEmpty());
    QCOMPARE(readBytes(scratch.filePath("outside/Big/mine.txt")), QByteArray("the user's"));
    QCOMPARE(readBytes(target + "/Moved/Big/setup.bin"), QByteArray("half"));
    QCOMPARE(*trash.trashed(), QStringList{});
}

QTEST_MAIN(TestProgramsPosix)
#include "tst_programs_posix.moc"
