// What a catalogue's path entry may delete: folder names walked down from the target folder,
// other programs compared by what they are. Links, and the deletion by Linux's own engine, are
// in tst_confined_posix.cpp; Windows' links in tests/fileops/wine.
#include "base/paths.h"
#include "fileops/confined/programremoval.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo;
using namespace quenlo::confined;
using namespace quenlo::testing;

class TestConfined : public QObject {
    Q_OBJECT
private slots:
    void folderNames_data();
    void folderNames();
    void plan_data();
    void plan();
};

// These rules are stricter on separators than the catalogue check in tests/discnames, which drops
// a leading separator and collapses a doubled one. Here an empty name anywhere before the last
// separator refuses the entry.
void TestConfined::folderNames_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("names"); // {"-"}: refused
    QTest::newRow("usual") << R"(Games\Editor\editor.exe)" << QStringList{"Games", "Editor"};
    // What follows the last separator is the file name, here empty, and it is dropped; both
    // folders remain.
    QTest::newRow("a folder path ending in \\") << R"(Games\Editor\)" << QStringList{"Games", "Editor"};
    QTest::newRow("a forward slash splits too") << R"(Games/Editor\e.exe)" << QStringList{"Games", "Editor"};
    QTest::newRow("one folder") << R"(Games\x.exe)" << QStringList{"Games"};
    // Without a folder in the entry, the program's folder would be the target folder itself, which
    // must not be deleted.
    QTest::newRow("no folder") << "x.exe" << QStringList{"-"};
    QTest::newRow("..") << R"(Games\..\x.exe)" << QStringList{"-"};
    QTest::newRow(".") << R"(.\Games\x.exe)" << QStringList{"-"};
    QTest::newRow("empty name") << R"(Games\\x.exe)" << QStringList{"-"};
    QTest::newRow("leading separator") << R"(\Editor\e.exe)" << QStringList{"-"};
    // The file name is not part of the result but is checked all the same.
    QTest::newRow("file name ..") << R"(Games\Editor\..)" << QStringList{"-"};
    QTest::newRow("name too long") << QString(256, u'a') + R"(\x.exe)" << QStringList{"-"};
    // The names come back as UTF-8 in std::string, and half a surrogate pair has no UTF-8 form.
    QTest::newRow("a lone surrogate") << QString(QChar(0xd800)) + R"(\x.exe)" << QStringList{"-"};
    QTest::newRow("a semicolon is a name") << R"(A;B\x.exe)" << QStringList{"A;B"};
}

void TestConfined::folderNames()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, names);
    const auto got = programFolderNames(entry);
    // A refusal is an empty optional, so the test has to return before it is dereferenced below.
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
    // Three levels: the target, Games and Editor. Rows that are not allowed carry 0, which plan()
    // does not compare.
    QTest::newRow("usual") << R"(Games\Editor\e.exe)" << QStringList{} << allowed << 3;
    QTest::newRow("a sibling in the category")
        << R"(Games\Editor\e.exe)" << QStringList{R"(Games\Chess\c.exe)"} << allowed << 3;
    QTest::newRow("a category that is a program folder")
        << R"(Games\e.exe)" << QStringList{R"(Tools\X\x.exe)"} << allowed << 2;
    QTest::newRow("the same folder as another")
        << R"(Games\Editor\a.exe)" << QStringList{R"(Games\Editor\b.exe)"} << refused << 0;
    // Deleting Games would take Games\Chess with it, so overlap counts in both directions: a
    // folder above another program's is refused just as one below it.
    QTest::newRow("holds another") << R"(Games\e.exe)" << QStringList{R"(Games\Chess\c.exe)"} << refused << 0;
    QTest::newRow("inside another") << R"(Games\Chess\sub\x.exe)" << QStringList{R"(Games\Chess\c.exe)"} << refused << 0;
    // An entry with ".." is refused as the thing to delete, yet as another program it still
    // protects the folder it leads to.
    QTest::newRow("another reached with ..")
        << R"(Games\Chess\c.exe)" << QStringList{R"(Tools\..\Games\Chess\c.exe)"} << refused << 0;
    // These two lead to the target folder and to its parent, which contain every program folder.
    // If they blocked, one such line in the catalogue would forbid all removals.
    QTest::newRow("another naming the target does not block")
        << R"(Games\Chess\c.exe)" << QStringList{"x.exe", R"(..\x.exe)"} << allowed << 3;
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
    // The target folder as the wizard holds it: "C:\...\Disc" on Windows.
    const QString target = QDir::toNativeSeparators(dir.filePath("Disc"));
    // What counts is that the folders exist; the programs need not. Games/e.exe is not created,
    // yet its row is allowed, and "sub/s" is there to make the folder sub. "Games/file" is a plain
    // file for the row that uses it as a folder.
    for (const char *file :
         {"Games/Editor/e.exe", "Games/Chess/c.exe", "Games/Chess/sub/s", "Games/file", "Tools/X/x.exe"})
        makeFile(dir.filePath("Disc/") + file, "x");
    const RemovalPlan plan = planRemoval(target, entry, others);
    QCOMPARE(int(plan.verdict), verdict);
    // The walk is read for an allowed plan alone.
    if (plan.allowed()) {
        QCOMPARE(int(plan.walk.levels()), levels);
        // section(0, -2) drops the last part, so "Games/Editor/e.exe" gives "Games/Editor", the
        // folder the last level must stand on.
        QCOMPARE(QString::fromStdString(plan.walk.path(plan.programLevel())),
                 QDir::toNativeSeparators(dir.filePath("Disc/") + winpath::withSlashes(entry).section(u'/', 0, -2)));
    }
}

QTEST_GUILESS_MAIN(TestConfined)
#include "tst_confined.moc"
