// What a catalogue's path entry may delete: folder names walked down from the target folder,
// links refused, other programs compared by what they are; the deletion on the walked folders.
#include "base/paths.h"
#include "fileops/confined/programremoval.h"
#include "fileops/shell/deleteengine.h"
#include "progress/progress.h"
#include "fileops/shell/prompts.h"
#include "shelltree.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <QTest>

#include <cstdio>

using namespace quenlo;
using namespace quenlo::confined;
using namespace quenlo::testing;

namespace {

class NoPrompts : public shell::Prompts {
public:
    shell::ReplaceAnswer confirmReplace(const QString &) override { return shell::ReplaceAnswer::CancelAll; }
    bool confirmDelete(const QStringList &, bool) override { return false; }
    void showError(const QString &text) override { errors << text; }
    QStringList errors;
};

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

class TestConfined : public QObject {
    Q_OBJECT
private slots:
    void folderNames_data();
    void folderNames();
    void plan_data();
    void plan();
    void swappedForALinkAfterTheCheck();
    void categoryGoesOnlyWhenEmpty();
};

void TestConfined::folderNames_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("names"); // {"-"}: refused
    QTest::newRow("usual") << R"(Games\Editor\editor.exe)" << QStringList{"Games", "Editor"};
    QTest::newRow("a folder path ending in \\") << R"(Games\Editor\)" << QStringList{"Games", "Editor"};
    QTest::newRow("a forward slash splits too") << R"(Games/Editor\e.exe)" << QStringList{"Games", "Editor"};
    QTest::newRow("one folder") << R"(Games\x.exe)" << QStringList{"Games"};
    QTest::newRow("no folder") << "x.exe" << QStringList{"-"};
    QTest::newRow("..") << R"(Games\..\x.exe)" << QStringList{"-"};
    QTest::newRow(".") << R"(.\Games\x.exe)" << QStringList{"-"};
    QTest::newRow("empty name") << R"(Games\\x.exe)" << QStringList{"-"};
    QTest::newRow("leading separator") << R"(\Editor\e.exe)" << QStringList{"-"};
    QTest::newRow("file name ..") << R"(Games\Editor\..)" << QStringList{"-"};
    QTest::newRow("name too long") << QString(256, u'a') + R"(\x.exe)" << QStringList{"-"};
    QTest::newRow("a lone surrogate") << QString(QChar(0xd800)) + R"(\x.exe)" << QStringList{"-"};
    QTest::newRow("a semicolon is a name") << R"(A;B\x.exe)" << QStringList{"A;B"};
}

void TestConfined::folderNames()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, names);
    const auto got = programFolderNames(entry);
    if (names == QStringList{"-"}) {
        QVERIFY(!got);
        return;
    }
    QVERIFY(got);
    QStringList gotNames;
    for (const std::string &name : *got)
        gotNames << QString::fromStdString(name);
    QCOMPARE(gotNames, names);
}

void TestConfined::plan_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("levels"); // target + names, when allowed
    const int allowed = int(RemovalPlan::Verdict::Allowed);
    const int refused = int(RemovalPlan::Verdict::Refused);
    const int missing = int(RemovalPlan::Verdict::Missing);
    QTest::newRow("usual") << R"(Games\Editor\e.exe)" << QStringList{} << allowed << 3;
    QTest::newRow("a sibling in the category")
        << R"(Games\Editor\e.exe)" << QStringList{R"(Games\Chess\c.exe)"} << allowed << 3;
    QTest::newRow("a category that is a program folder")
        << R"(Games\e.exe)" << QStringList{R"(Tools\X\x.exe)"} << allowed << 2;
    QTest::newRow("the same folder as another")
        << R"(Games\Editor\a.exe)" << QStringList{R"(Games\Editor\b.exe)"} << refused << 0;
    QTest::newRow("holds another") << R"(Games\e.exe)" << QStringList{R"(Games\Chess\c.exe)"} << refused << 0;
    QTest::newRow("inside another") << R"(Games\Chess\sub\x.exe)" << QStringList{R"(Games\Chess\c.exe)"} << refused << 0;
    QTest::newRow("another reached through a link")
        << R"(Games\Chess\c.exe)" << QStringList{R"(In\Chess\c.exe)"} << refused << 0;
    QTest::newRow("another reached with ..")
        << R"(Games\Chess\c.exe)" << QStringList{R"(Tools\..\Games\Chess\c.exe)"} << refused << 0;
    QTest::newRow("another naming the target does not block")
        << R"(Games\Chess\c.exe)" << QStringList{"x.exe", R"(..\x.exe)"} << allowed << 3;
    QTest::newRow("a link inside") << R"(In\Chess\c.exe)" << QStringList{} << refused << 0;
    QTest::newRow("a link out") << R"(Out\Victim\x.exe)" << QStringList{} << refused << 0;
    QTest::newRow("the program folder a link") << R"(Games\Out\x.exe)" << QStringList{} << refused << 0;
    QTest::newRow("a file as a folder") << R"(Games\file\x.exe)" << QStringList{} << refused << 0;
    QTest::newRow("missing") << R"(Games\Gone\x.exe)" << QStringList{} << missing << 0;
}

void TestConfined::plan()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, others);
    QFETCH(int, verdict);
    QFETCH(int, levels);
    QTemporaryDir dir;
    const QString target = dir.path() + "/Disc";
    makeTree(target,
             {"Games/Editor/e.exe=e", "Games/Chess/c.exe=c", "Games/Chess/sub/s=s", "Games/file=f", "Tools/X/x.exe=x"});
    makeTree(dir.path(), {"Victim/x.exe=precious"});
    QVERIFY(QFile::link(target + "/Games", target + "/In"));
    QVERIFY(QFile::link(dir.path(), target + "/Out"));
    QVERIFY(QFile::link(dir.path() + "/Victim", target + "/Games/Out"));
    const RemovalPlan plan = planRemoval(target, entry, others);
    QCOMPARE(int(plan.verdict), verdict);
    if (plan.allowed()) {
        QCOMPARE(int(plan.walk.levels()), levels);
        QCOMPARE(QString::fromStdString(plan.walk.path(plan.programLevel())),
                 target + "/" + winpath::withSlashes(entry).section(u'/', 0, -2));
    }
}

void TestConfined::swappedForALinkAfterTheCheck()
{
    // Between the check and the delete the category folder is moved away and a link to a
    // folder outside takes its name: what was checked is deleted, the outside is left whole.
    QTemporaryDir dir;
    const QString target = dir.path() + "/Disc";
    makeTree(target, {"Games/Chess/c.exe=c", "Games/Chess/sub/s=s"});
    makeTree(dir.path(), {"Outside/Chess/keep.txt=precious"});
    RemovalPlan plan = planRemoval(target, R"(Games\Chess\c.exe)", {});
    QVERIFY(plan.allowed());
    QVERIFY(QDir().rename(target + "/Games", target + "/Moved"));
    QVERIFY(QFile::link(dir.path() + "/Outside", target + "/Games"));
    const auto outside = treeOf(QFile::encodeName(dir.path() + "/Outside"));

    QVERIFY(deleteWithEngine(std::move(plan)));
    QCOMPARE(treeOf(QFile::encodeName(dir.path() + "/Outside")), outside);
    QVERIFY(!QFileInfo::exists(target + "/Moved/Chess"));
    QVERIFY(QFileInfo(target + "/Games").isSymLink()); // the link is not the folder checked
}

void TestConfined::categoryGoesOnlyWhenEmpty()
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/Disc";
    makeTree(target, {"Games/Chess/c.exe=c", "Games/Editor/e.exe=e", "Tools/Calc/k.exe=k", "Top/t.exe=t"});
    QVERIFY(deleteWithEngine(planRemoval(target, R"(Games\Chess\c.exe)", {})));
    QVERIFY(QFileInfo::exists(target + "/Games/Editor/e.exe"));
    QVERIFY(deleteWithEngine(planRemoval(target, R"(Tools\Calc\k.exe)", {})));
    QVERIFY(!QFileInfo::exists(target + "/Tools"));
    QVERIFY(deleteWithEngine(planRemoval(target, R"(Top\t.exe)", {})));
    QVERIFY(!QFileInfo::exists(target + "/Top"));
    QVERIFY(QFileInfo(target).isDir()); // never the target folder itself
}

QTEST_GUILESS_MAIN(TestConfined)
#include "tst_confined.moc"
