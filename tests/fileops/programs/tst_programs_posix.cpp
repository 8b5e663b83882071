// A program's folder in the target folder: the cases only Linux can set up (links in the target
// folder), each of which must leave what lies outside untouched.
#include "base/messagebox.h"
#include "fileops/programs/destination.h"
#include "fileops/programs/removal.h"
#include "fileops/programs/unlisted.h"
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
    void linkOnTheWayRefusesAdd();
    void deleteInOtherCaseNeverThroughALink();
    void unlistedBehindALinkStay();
};

void TestProgramsPosix::init()
{
    MessageBoxes::reset();
    MessageBoxes::setHeadless(true);
}

void TestProgramsPosix::linkOnTheWayRefusesAdd()
{
    QTemporaryDir scratch;
    const QString target = scratch.filePath("Disc");
    makeFile(scratch.filePath("outside/Editor/keep.txt"), "outside");
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QFile::link(scratch.filePath("outside"), target + "/Games"));
    const Destination d = inspectDestination({target, "Games", "Editor"});
    QCOMPARE(d.refusal, target + "/Games");
    // Nothing to undo behind the link either.
    undoFailedCopy({target, "Games", "Editor"}, d);
    QCOMPARE(readBytes(scratch.filePath("outside/Editor/keep.txt")), QByteArray("outside"));
}

void TestProgramsPosix::deleteInOtherCaseNeverThroughALink()
{
    QTemporaryDir scratch;
    const QString target = scratch.filePath("Disc");
    makeFile(scratch.filePath("outside/Editor/keep.txt"), "outside");
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QFile::link(scratch.filePath("outside"), target + "/Games"));
    const FilesRemoval removal = removeProgramFiles(target, R"(GAMES\editor\e.exe)", {});
    QCOMPARE(removal.result, FilesRemoval::Result::Refused);
    QCOMPARE(readBytes(scratch.filePath("outside/Editor/keep.txt")), QByteArray("outside"));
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
    QCOMPARE(trash.trashed(), QStringList{"Big"});
}

QTEST_MAIN(TestProgramsPosix)
#include "tst_programs_posix.moc"
