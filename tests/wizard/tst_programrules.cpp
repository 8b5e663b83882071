// Where Add copies a program and what Delete may remove, without a window.
#include "testsupport.h"
#include "wizard/rules/programrules.h"
#include "wizard/rules/removalrules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo;

class TestProgramRules : public QObject {
    Q_OBJECT
private slots:
    void programFolderNameWindows_data();
    void programFolderNameWindows();
    void programFolderNameNative_data();
    void programFolderNameNative();
    void copyAndEntry_data();
    void copyAndEntry();
    void targetRoot_data();
    void targetRoot();
    void removal_data();
    void removal();
    void removalRefusesLinkLeadingOut();
};

void TestProgramRules::programFolderNameWindows_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("file in folder") << R"(C:\Games\Editor\editor.exe)" << "Editor";
    QTest::newRow("trailing backslash") << R"(C:\Games\Editor\)" << "Editor";
    QTest::newRow("upper-case EXE folder") << R"(C:\Games\Old.EXE\a.exe)" << "Old.EXE";
    QTest::newRow(".exe inside a folder name") << R"(C:\Games\Setup.exe files\a.exe)" << "Setup";
    QTest::newRow("network path") << R"(\\server\share\Tools\a.exe)" << "Tools";
    QTest::newRow("drive root") << R"(C:\editor.exe)" << "";
    QTest::newRow("drive relative") << "D:editor.exe" << "";
    QTest::newRow("bare name") << "editor.exe" << "";
    QTest::newRow("empty") << "" << "";
}

void TestProgramRules::programFolderNameWindows()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(ProgramFolderName(path, PathStyle::Windows), name);
}

void TestProgramRules::programFolderNameNative_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("file in folder") << "/games/Editor/editor.exe" << "Editor";
    QTest::newRow("trailing slash") << "/games/Editor/" << "Editor";
    QTest::newRow(".exe inside a folder name") << "/games/Setup.exe files/a.exe" << "Setup";
    QTest::newRow("root") << "/editor.exe" << "";
    QTest::newRow("bare name") << "editor.exe" << "";
    QTest::newRow("backslash is part of a name") << R"(/g/a\b/x.exe)" << R"(a\b)";
}

void TestProgramRules::programFolderNameNative()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(ProgramFolderName(path), name);
}

void TestProgramRules::copyAndEntry_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("fileDir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("entry");
    QTest::newRow("many files") << false << "/c/Games/Editor/editor.exe" << "Editor" << "Games"
                                << "/c/Games/Editor" << "/t/Games/Editor" << R"(Games\Editor\editor.exe)";
    QTest::newRow("single file") << true << "/c/Games/Editor/editor.exe" << "My Editor" << "Games"
                                 << "/c/Games/Editor/editor.exe" << "/t/Games/My Editor/editor.exe"
                                 << R"(Games\My Editor\editor.exe)";
    QTest::newRow("category as typed") << false << "/c/Editor/e.exe" << "E" << "games"
                                       << "/c/Editor" << "/t/games/Editor" << R"(games\Editor\e.exe)";
    QTest::newRow("empty file field") << false << "" << "X" << "Games" << "" << "/t/Games/" << R"(Games\\)";
    QTest::newRow("folder path") << false << "/c/Games/Editor/" << "Editor" << "Games"
                                 << "/c/Games/Editor" << "/t/Games/Editor" << R"(Games\Editor\)";
    QTest::newRow("empty category") << false << "/c/Editor/editor.exe" << "Editor" << ""
                                    << "/c/Editor" << "/t//Editor" << R"(\Editor\editor.exe)";
    QTest::newRow("setup.exe files") << false << "/c/Setup.exe files/a.exe" << "S" << "Tools"
                                     << "/c/Setup.exe files" << "/t/Tools/Setup" << R"(Tools\Setup\a.exe)";
}

void TestProgramRules::copyAndEntry()
{
    QFETCH(bool, single);
    QFETCH(QString, fileDir);
    QFETCH(QString, name);
    QFETCH(QString, category);
    const ProgramInput input{"/t", fileDir, name, category, single};
    const ProgramCopy copy = programCopy(input);
    QTEST(copy.source, "source");
    QTEST(copy.destination, "destination");
    QTEST(pathEntry(input), "entry");
}

void TestProgramRules::targetRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    QTest::newRow("absolute") << "/tmp/Disc" << true;
    QTest::newRow("root") << "/" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("relative") << "Disc" << false;
    QTest::newRow("windows drive") << R"(D:\Disc)" << false;
    QTest::newRow("network") << R"(\\server\share)" << false;
}

void TestProgramRules::targetRoot()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    QCOMPARE(targetRootExists(path), exists);
}

void TestProgramRules::removal_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("folder");   // relative to the target
    QTest::addColumn<QString>("category"); // relative to the target, "-" for none
    QTest::newRow("usual") << R"(Games\Editor\editor.exe)" << QStringList{} << true << "Games/Editor" << "Games";
    QTest::newRow("sibling in category") << R"(Games\Editor\editor.exe)" << QStringList{R"(Games\Chess\c.exe)"}
                                         << true << "Games/Editor" << "Games";
    QTest::newRow("empty category") << R"(\Editor\editor.exe)" << QStringList{} << true << "/Editor" << "-";
    QTest::newRow("target itself") << "editor.exe" << QStringList{} << false << "" << "";
    QTest::newRow("dot dot out") << R"(..\..\etc\passwd)" << QStringList{} << false << "" << "";
    QTest::newRow("dot dot to target") << R"(Games\..\a.exe)" << QStringList{} << false << "" << "";
    QTest::newRow("category folder shared") << R"(Games\editor.exe)" << QStringList{R"(Games\Chess\c.exe)"}
                                            << false << "" << "";
    QTest::newRow("same folder as another") << R"(Games\Editor\a.exe)" << QStringList{R"(Games\Editor\b.exe)"}
                                            << false << "" << "";
    QTest::newRow("other entry elsewhere") << R"(Games\editor.exe)" << QStringList{R"(Tools\X\x.exe)"}
                                           << true << "Games" << "-";
}

void TestProgramRules::removal()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, others);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    const QString target = dir.path() + "/Disc";
    QDir().mkpath(target + "/Games/Editor");
    const RemovalPlan plan = planRemoval(target, entry, others);
    QCOMPARE(plan.allowed, allowed);
    if (!allowed)
        return;
    QFETCH(QString, folder);
    QFETCH(QString, category);
    QCOMPARE(plan.programFolder, target + "/" + folder);
    QCOMPARE(plan.categoryFolder, category == "-" ? QString() : target + "/" + category);
}

void TestProgramRules::removalRefusesLinkLeadingOut()
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/Disc";
    QDir().mkpath(target);
    QDir().mkpath(dir.path() + "/outside/Editor");
    QVERIFY(QFile::link(dir.path() + "/outside", target + "/Games"));
    QVERIFY(!planRemoval(target, R"(Games\Editor\editor.exe)", {}).allowed);
}

QTEST_GUILESS_MAIN(TestProgramRules)
#include "tst_programrules.moc"
