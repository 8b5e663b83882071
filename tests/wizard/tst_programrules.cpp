// Where Add copies a program and what its catalogue record says, without a window.
#include "testsupport.h"
#include "wizard/rules/programrules.h"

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
};

void TestProgramRules::programFolderNameWindows_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("file in folder") << R"(C:\Games\Editor\editor.exe)"
                                    << "Editor";
    QTest::newRow("trailing backslash") << R"(C:\Games\Editor\)"
                                        << "Editor";
    QTest::newRow("upper-case EXE folder") << R"(C:\Games\Old.EXE\a.exe)"
                                           << "Old.EXE";
    QTest::newRow(".exe inside a folder name") << R"(C:\Games\Setup.exe files\a.exe)"
                                               << "Setup";
    QTest::newRow("network path") << R"(\\server\share\Tools\a.exe)"
                                  << "Tools";
    QTest::newRow("drive root") << R"(C:\editor.exe)"
                                << "";
    QTest::newRow("drive relative") << "D:editor.exe"
                                    << "";
    QTest::newRow("bare name") << "editor.exe"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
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
    QTest::newRow("file in folder") << "/games/Editor/editor.exe"
                                    << "Editor";
    QTest::newRow("trailing slash") << "/games/Editor/"
                                    << "Editor";
    QTest::newRow(".exe inside a folder name") << "/games/Setup.exe files/a.exe"
                                               << "Setup";
    QTest::newRow("root") << "/editor.exe"
                          << "";
    QTest::newRow("bare name") << "editor.exe"
                               << "";
    QTest::newRow("backslash is part of a name") << R"(/g/a\b/x.exe)"
                                                 << R"(a\b)";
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
    QTest::newRow("many files") << false << "/c/Games/Editor/editor.exe"
                                << "Editor"
                                << "Games"
                                << "/c/Games/Editor"
                                << "/t/Games/Editor"
                                << R"(Games\Editor\editor.exe)";
    QTest::newRow("single file") << true << "/c/Games/Editor/editor.exe"
                                 << "My Editor"
                                 << "Games"
                                 << "/c/Games/Editor/editor.exe"
                                 << "/t/Games/My Editor/editor.exe"
                                 << R"(Games\My Editor\editor.exe)";
    QTest::newRow("category as typed") << false << "/c/Editor/e.exe"
                                       << "E"
                                       << "games"
                                       << "/c/Editor"
                                       << "/t/games/Editor"
                                       << R"(games\Editor\e.exe)";
    QTest::newRow("empty file field") << false << ""
                                      << "X"
                                      << "Games"
                                      << ""
                                      << "/t/Games/"
                                      << R"(Games\\)";
    QTest::newRow("folder path") << false << "/c/Games/Editor/"
                                 << "Editor"
                                 << "Games"
                                 << "/c/Games/Editor"
                                 << "/t/Games/Editor"
                                 << R"(Games\Editor\)";
    QTest::newRow("empty category") << false << "/c/Editor/editor.exe"
                                    << "Editor"
                                    << ""
                                    << "/c/Editor"
                                    << "/t//Editor"
                                    << R"(\Editor\editor.exe)";
    QTest::newRow("setup.exe files") << false << "/c/Setup.exe files/a.exe"
                                     << "S"
                                     << "Tools"
                                     << "/c/Setup.exe files"
                                     << "/t/Tools/Setup"
                                     << R"(Tools\Setup\a.exe)";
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
#ifdef Q_OS_WIN
    QSKIP("these are the Linux roots; the drive-letter rule has its table in tst_win_platform");
#endif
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

QTEST_GUILESS_MAIN(TestProgramRules)
#include "tst_programrules.moc"
