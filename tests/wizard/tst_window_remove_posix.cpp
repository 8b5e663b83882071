// Removing programs: the cases the Windows build leaves out. Links on the recorded path can only
// be made here; the category's removal cannot be seen under wine (below).
#include "removefixture.h"

#include <QFile>

using namespace quenlo;
using namespace quenlo::testing;

class TestWindowRemovePosix : public QObject {
    Q_OBJECT
private slots:
    void linksOnTheWayAreNotFollowed_data();
    void linksOnTheWayAreNotFollowed();
    void lastProgramOfCategoryTakesTheCategory();
};

void TestWindowRemovePosix::linksOnTheWayAreNotFollowed_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("a link on the way, cleaned by ..") << R"(Cat\L\..\Prog\x.exe)";
    QTest::newRow("a link, then .. twice") << R"(Cat\L\..\..\Prog\x.exe)";
    QTest::newRow("a link, then .. and a missing folder") << R"(Cat\L\..\Nope\Prog\x.exe)";
    QTest::newRow("a link to another program's category") << R"(Cat\G\Chess\x.exe)";
    QTest::newRow("a link to the target folder") << R"(Cat\D\Games\x.exe)";
    QTest::newRow("a link leading out") << R"(Link\Victim\Prog\x.exe)";
    QTest::newRow("a program folder that is a link") << R"(Cat\L\x.exe)";
}

// Cat/L leads out of the target folder, Cat/G to the category of other programs, Cat/D to the
// target folder itself and Link to the folder above it: each is refused, and nothing goes.
void TestWindowRemovePosix::linksOnTheWayAreNotFollowed()
{
    QFETCH(QString, entry);
    OwnFolderCase f(entry);
    QVERIFY(QFile::link(f.scratch("Victim/deep"), f.target + "/Cat/L"));
    QVERIFY(QFile::link(f.target + "/Games", f.target + "/Cat/G"));
    QVERIFY(QFile::link(f.target, f.target + "/Cat/D"));
    QVERIFY(QFile::link(f.scratch(""), f.target + "/Link"));
    f.removeFirstAndCompare("warning", "");
}

// wine has no POSIX deletion: a folder deleted while the removal still holds it open keeps its
// name until the last handle closes, so the category is not empty yet when it is looked at.
void TestWindowRemovePosix::lastProgramOfCategoryTakesTheCategory()
{
    RemoveFixture f(kTwoGames);
    makeFile(f.target + "/Tools/Calc/calc.exe", 10);
    makeFile(f.target + "/Tools/Calc/sub/x", 10);
    makeFile(f.target + "/Games/Chess/chess.exe", 10);
    f.select(6);
    f.del();
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QVERIFY(!QFileInfo::exists(f.target + "/Tools"));
    QVERIFY(QFileInfo::exists(f.target + "/Games/Chess/chess.exe"));
    QCOMPARE(f.p->catalogue->entryCount(), 6);
}

QTEST_MAIN(TestWindowRemovePosix)
#include "tst_window_remove_posix.moc"
