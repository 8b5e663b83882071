// What a catalogue's path entry may delete on Linux: links refused on the way and after the
// check, and the deletion on the walked folders by Linux's own engine.
#include "base/paths.h"
#include "fileops/confined/programremoval.h"
#include "fileops/shell/deleteengine.h"
#include "fileops/shell/prompts.h"
#include "progress/progress.h"
#include "shelltree.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

using namespace quenlo;
using namespace quenlo::confined;
using namespace quenlo::testing;

namespace {

// Answers without a user: each question gets a no, so a deletion that stops to ask is neither
// confirmed nor left waiting.
class NoPrompts : public shell::Prompts {
public:
    shell::ReplaceAnswer confirmReplace(const QString &) override { return shell::ReplaceAnswer::CancelAll; }
    bool confirmDelete(const QStringList &, bool) override { return false; }
    void showError(const QString &text) override { errors << text; }
    QStringList errors;
};

// Carries out an allowed plan with the real engine. removeProgramFolder supplies the open
// descriptors of the parent and of the folder, and the callback turns the engine's failed() into
// the success flag expected back. The prompts and the progress are declared before the engine, so
// they are destroyed after it.
bool deleteWithEngine(RemovalPlan plan)
{
    NoPrompts prompts;
    Progress progress;
    shell::DeleteEngine engine(prompts, progress);
    return removeProgramFolder(plan, [&](int parentFd, int folderFd, const std::string &name, const std::string &path) {
        return !engine.removeOpenedFolder(parentFd, folderFd, name, path).failed();
    });
}

} // namespace

class TestConfinedPosix : public QObject {
    Q_OBJECT
private slots:
    void linksRefused_data();
    void linksRefused();
    void swappedForALinkAfterTheCheck();
    void categoryGoesOnlyWhenEmpty();
};

void TestConfinedPosix::linksRefused_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("others");
    // In is a link to Games, so both entries lead to one folder although their texts differ.
    // Comparing the paths as text would miss that and allow the deletion.
    QTest::newRow("another reached through a link") << R"(Games\Chess\c.exe)" << QStringList{R"(In\Chess\c.exe)"};
    // This link stays inside the target folder and is refused all the same: the rule is about
    // links on the way, not about where they lead.
    QTest::newRow("a link inside") << R"(In\Chess\c.exe)" << QStringList{};
    QTest::newRow("a link out") << R"(Out\Victim\x.exe)" << QStringList{};
    // Here the link is the last folder of the entry, not one passed on the way.
    QTest::newRow("the program folder a link") << R"(Games\Out\x.exe)" << QStringList{};
}

void TestConfinedPosix::linksRefused()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, others);
    QTemporaryDir dir;
    const QString target = dir.path() + "/Disc";
    makeTree(target, {"Games/Editor/e.exe=e", "Games/Chess/c.exe=c", "Games/Chess/sub/s=s"});
    makeTree(dir.path(), {"Victim/x.exe=precious"});
    QVERIFY(QFile::link(target + "/Games", target + "/In"));
    QVERIFY(QFile::link(dir.path(), target + "/Out"));
    // Needs Games to exist already, so the links come after the trees.
    QVERIFY(QFile::link(dir.path() + "/Victim", target + "/Games/Out"));
    QCOMPARE(int(planRemoval(target, entry, others).verdict), int(RemovalPlan::Verdict::Refused));
}

void TestConfinedPosix::swappedForALinkAfterTheCheck()
{
    // Between the check and the delete the category folder is moved away and a link to a
    // folder outside takes its name: what was checked is deleted, the outside is left whole.
    QTemporaryDir dir;
    const QString target = dir.path() + "/Disc";
    makeTree(target, {"Games/Chess/c.exe=c", "Games/Chess/sub/s=s"});
    makeTree(dir.path(), {"Outside/Chess/keep.txt=precious"});
    // The plan is made while Games is still the real folder; the swap has to come after it for the
    // test to mean anything.
    RemovalPlan plan = planRemoval(target, R"(Games\Chess\c.exe)", {});
    QVERIFY(plan.allowed());
    // A rename leaves the folder itself the same, so descriptors opened on it stay valid under the
    // new name.
    QVERIFY(QDir().rename(target + "/Games", target + "/Moved"));
    // Outside has its own Chess, so the old path still resolves, now to the wrong folder. A
    // deletion that went by path would remove keep.txt.
    QVERIFY(QFile::link(dir.path() + "/Outside", target + "/Games"));
    // Taken before the deletion, to be compared with the same tree afterwards.
    const auto outside = treeOf(QFile::encodeName(dir.path() + "/Outside"));

    QVERIFY(deleteWithEngine(std::move(plan)));
    QCOMPARE(treeOf(QFile::encodeName(dir.path() + "/Outside")), outside);
    // The checked folder is gone from where it was moved to, which shows that the deletion
    // followed the folder and not its name.
    QVERIFY(!QFileInfo::exists(target + "/Moved/Chess"));
    QVERIFY(QFileInfo(target + "/Games").isSymLink()); // the link is not the folder checked
}

// Three removals on one tree, in order. Games stays because Editor is still in it, while Tools
// held nothing but Calc and goes along with it.
void TestConfinedPosix::categoryGoesOnlyWhenEmpty()
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/Disc";
    makeTree(target, {"Games/Chess/c.exe=c", "Games/Editor/e.exe=e", "Tools/Calc/k.exe=k", "Top/t.exe=t"});
    QVERIFY(deleteWithEngine(planRemoval(target, R"(Games\Chess\c.exe)", {})));
    QVERIFY(QFileInfo::exists(target + "/Games/Editor/e.exe"));
    QVERIFY(deleteWithEngine(planRemoval(target, R"(Tools\Calc\k.exe)", {})));
    QVERIFY(!QFileInfo::exists(target + "/Tools"));
    // With a single folder in the entry, Top is itself the program folder, and the level above it
    // is already the target.
    QVERIFY(deleteWithEngine(planRemoval(target, R"(Top\t.exe)", {})));
    QVERIFY(!QFileInfo::exists(target + "/Top"));
    QVERIFY(QFileInfo(target).isDir()); // never the target folder itself
}

QTEST_GUILESS_MAIN(TestConfinedPosix)
#include "tst_confined_posix.moc"
