// Adding programs: the cases the Windows build leaves out. Names Windows cannot hold on the disk,
// links in the way of the copy and permission bits can only be made here.
#include "addfixture.h"
#include "catalogue/view/catalogueview.h"
#include "shelltree.h"
#include "testsupport.h"
#include "wizard/page3programs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

using namespace quenlo;
using namespace quenlo::testing;

// Runs Add on awkward program folders, destinations and permission bits, and checks the outcome
// through the message boxes, the catalogue and listings of the disk. Each test builds its own
// AddFixture and then puts odd names, links or cleared write bits into its source or target
// folder. The refusal tests hand the expected warning to programRefused or addRefused, while the
// tests for a link inside the program folder and for read-only sources call fill and add
// themselves and inspect what is left. A method ending in _data supplies the rows that the slot of
// the same name fetches.
class TestWindowAddPosix : public QObject {
    Q_OBJECT
private slots:
    void programFoldersWindowsCannotHoldRefused_data();
    void programFoldersWindowsCannotHoldRefused();
    void sourceWithNamesWindowsCannotHoldRefused();
    void destinationThroughALinkRefused_data();
    void destinationThroughALinkRefused();
    void linkInsideTheProgramFolderRefused_data();
    void linkInsideTheProgramFolderRefused();
    void readOnlySourceCopiedWritable();
};

void TestWindowAddPosix::programFoldersWindowsCannotHoldRefused_data()
{
    QTest::addColumn<QString>("program"); // the program's folder below src/, holding editor.exe
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("inWarning");
    QTest::newRow("COM1") << "COM1"
                          << "Games"
                          << "«Директория программы»: «COM1» — имя устройства";
    // The expected text keeps the space inside the quotes, so a name trimmed before it is checked
    // or shown would fail this row.
    QTest::newRow("ending in a space") << "Editor "
                                       << "Games"
                                       << "«Директория программы»: «Editor » — точка или пробел";
    QTest::newRow("no category") << "a>b"
                                 << ""
                                 << "«Директория программы»: «a>b»";
}

void TestWindowAddPosix::programFoldersWindowsCannotHoldRefused()
{
    QFETCH(QString, program);
    QFETCH(QString, category);
    QFETCH(QString, inWarning);
    AddFixture f;
    f.programRefused(false, program, "Editor", category, inWarning);
}

void TestWindowAddPosix::sourceWithNamesWindowsCannotHoldRefused()
{
    AddFixture f;
    // a.txt with A.TXT, and Dir with dir, differ only in case, so each pair is one finding. The
    // others hold a forbidden character, end in a dot or space, or are device names, with or
    // without an extension. This needs a case-sensitive disk: elsewhere the pairs would merge and
    // the total drop to 11.
    for (const char *name : {"a.txt", "A.TXT", "Dir/x", "dir/y", "lt<x", "gt>x", "pipe|x", "quote\"x", "trail.",
                             "trail ", "CON", "NUL", "COM1", "aux.txt", "con.txt"})
        makeFile(f.source + u'/' + QString::fromUtf8(name), QByteArray("x"));
    f.addRefused(f.source + "/editor.exe", "Editor", "Games",
                 "В папке программы есть имена, которые Windows не откроет с диска");
    QVERIFY2(f.lastWarning.contains("(всего: 13)"), qPrintable(f.lastWarning)); // two pairs, eleven names
    // A dash parts a name from its reason, so five of them beside a total of 13 show that the list
    // is cut short while the count is not.
    QCOMPARE(f.lastWarning.count(" — "), 5);
}

void TestWindowAddPosix::destinationThroughALinkRefused_data()
{
    QTest::addColumn<QString>("fileDir"); // below the scratch folder
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("inWarning");
    const QString exe = "src/Editor/editor.exe";
    QTest::newRow("category folder a link leading out") << exe << "Out"
                                                        << "ссылка";
    QTest::newRow("program folder a link leading out") << exe << "Games"
                                                       << "ссылка";
    // U+FFFD is what decoding leaves for bytes that are not valid UTF-8, so this text no longer
    // leads back to the name on the disk.
    QTest::newRow("source name not UTF-8") << QString("src/X") + QChar::ReplacementCharacter + "/Editor/editor.exe"
                                           << "Games"
                                           << "UTF-8";
}

void TestWindowAddPosix::destinationThroughALinkRefused()
{
    QFETCH(QString, fileDir);
    QFETCH(QString, category);
    QFETCH(QString, inWarning);
    AddFixture f;
    f.makeOutsideCases();
    // Both links stand in every row, and the category decides which one the copy would cross. The
    // UTF-8 row also aims at Games/Editor, yet its warning must be about the name.
    QVERIFY(QFile::link(f.scratch("Escaped"), f.target + "/Out"));
    QVERIFY(QFile::link(f.scratch("Escaped"), f.target + "/Games/Editor"));
    f.addRefused(f.scratch(fileDir), "Editor", category, inWarning);
}

// A program folder someone else prepared (an unpacked archive) with a link where the copy writes.
void TestWindowAddPosix::linkInsideTheProgramFolderRefused_data()
{
    QTest::addColumn<QString>("at"); // in Games/Editor
    QTest::addColumn<QString>("to"); // below the scratch folder
    const QList<std::pair<const char *, QString>> targets{
        {"a folder outside", "Outside/dir"},
        {"a file outside", "Outside/keep.txt"},
        {"another program", "Disc/Tools/Calc"},
        {"nothing", "nowhere"},
    };
    // Four places times four targets make 16 rows, such as "data/maps to nothing", where the link
    // dangles.
    for (const QString &at : QStringList{"data", "editor.exe", "data/level1.dat", "data/maps"}) {
        for (const auto &[what, to] : targets)
            QTest::addRow("%s to %s", qPrintable(at), what) << at << to;
    }
}

void TestWindowAddPosix::linkInsideTheProgramFolderRefused()
{
    QFETCH(QString, at);
    QFETCH(QString, to);
    AddFixture f;
    // Gives the copy a file to write below data/maps, so that a link at that place is really in
    // its way.
    makeFile(f.source + "/data/maps/one.map", QByteArray("map"));
    makeTree(f.scratch("Outside"), {"keep.txt=outside", "dir/old.txt=outside"});
    makeTree(f.target, {"Tools/Calc/calc.exe=calc", "Games/Editor/editor.exe=old", "Games/Editor/data/level1.dat=old",
                        "Games/Editor/data/maps/one.map=old"});
    const QString link = f.target + "/Games/Editor/" + at;
    // QFile::link does not replace an existing name, so the old folder or file has to go first.
    QVERIFY(QFileInfo(link).isDir() ? QDir(link).removeRecursively() : QFile::remove(link));
    QVERIFY(QFile::link(f.scratch(to), link));
    const QByteArray root = QFile::encodeName(f.scratch(""));
    // Taken once the link is in place and over the whole scratch folder, so a write through the
    // link would show wherever it landed.
    const auto before = treeOf(root);

    f.fill(f.source + "/editor.exe", "Editor", "Games");
    f.add();
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Error"));
    QVERIFY2(shown[0].text.contains(link) && shown[0].text.contains("is a link"), qPrintable(shown[0].text));
    QCOMPARE(treeOf(root), before); // nothing written, in the target folder or outside
    QCOMPARE(f.p->catalogue->entryCount(), 0);
    QCOMPARE(f.p->FileDir->text(), f.source + "/editor.exe");
}

void TestWindowAddPosix::readOnlySourceCopiedWritable()
{
    AddFixture f;
    // As copied from a CD: nothing writable.
    QVERIFY(QFile::setPermissions(f.source + "/data/level1.dat", QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(QFile::setPermissions(f.source + "/data", QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(QFile::setPermissions(f.source, QFile::ReadOwner | QFile::ExeOwner));
    f.fill(f.source + "/editor.exe", "Editor", "Games");
    f.add();
    // Restored before the checks, because a failing one returns at once and a folder without its
    // write bit cannot be emptied when the scratch folder is removed.
    QFile::setPermissions(f.source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(f.source + "/data", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto tree = treeOf(QFile::encodeName(f.target));
    // The owner's write bit is added and the rest kept: 500 becomes 700 for the folders, and 440
    // becomes 640 for the file below.
    QCOMPARE(tree.value("Games/Editor"), QByteArray("dir 700"));
    QCOMPARE(tree.value("Games/Editor/data"), QByteArray("dir 700"));
    QVERIFY(tree.value("Games/Editor/data/level1.dat").startsWith("file 640 "));
    // Deleting the files needs write permission on the copied folders, so this step also depends
    // on the bits checked above. The emptied category folder must go as well.
    f.p->DelCh->setChecked(true);
    f.p->TreeView1->setCurrentIndex(f.p->catalogue->entryAt(0));
    f.clickButton("Del");
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QVERIFY(!QFileInfo::exists(f.target + "/Games"));
}

QTEST_MAIN(TestWindowAddPosix)
#include "tst_window_add_posix.moc"
