// The rules of Add that hold on Linux only: its roots (the drive-letter rule has its table in
// tst_win_platform), and source names that Windows itself cannot create.
#include "testsupport.h"
#include "wizard/rules/programrules.h"
#include "wizard/rules/sourcenames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo;

// Checks which target paths have a usable root on Linux, and how a source folder is searched for
// names the disc cannot hold. The root test is driven by its _data table; the other two build
// temporary folders with names that Windows would refuse to create. The search reports a total, a
// capped list of texts and whether its callback stopped it.
class TestProgramRulesPosix : public QObject {
    Q_OBJECT
private slots:
    void targetRoot_data();
    void targetRoot();
    void offendingNamesInTheSource();
    void sourceLookStopsWhenAsked();
};

void TestProgramRulesPosix::targetRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    // Only the root has to exist: the test never creates "/tmp/Disc".
    QTest::newRow("absolute") << "/tmp/Disc" << true;
    QTest::newRow("root") << "/" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("relative") << "Disc" << false;
    // On Linux a backslash is an ordinary character, so this and the network path are merely
    // relative names.
    QTest::newRow("windows drive") << R"(D:\Disc)" << false;
    QTest::newRow("network") << R"(\\server\share)" << false;
}

void TestProgramRulesPosix::targetRoot()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    QCOMPARE(targetRootExists(path), exists);
}

// One folder holds every kind of offence beside names that must pass, such as "ok/Games/fine.txt".
void TestProgramRulesPosix::offendingNamesInTheSource()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Editor");
    for (const char *name :
         {"editor.exe", "a.txt", "A.TXT", "Dir/x", "dir/y", "lt<x", "trail.", "CON", "sub/aux.txt", "ok/Games/fine.txt"})
        testing::makeFile(source + u'/' + QString::fromUtf8(name), QByteArray("x"));
    testing::makeFile(source + QStringLiteral("/Игры/ёж.txt"), QByteArray("x"));
    testing::makeFile(source + QStringLiteral("/Игры/ЁЖ.TXT"), QByteArray("x"));
    testing::makeFile(source + "/deep/" + QString(100, u'd'), QByteArray("x"));    // 12 + 1 + 4 + 1 + 100 = 118
    testing::makeFile(source + "/deepest/" + QString(100, u'd'), QByteArray("x")); // 121
    // The link points back at its own parent folder, so following it would find each offence again
    // under "loop/".
    QVERIFY(QFile::link(source, source + "/loop"));                                // entered once only

    const SourceNames all = offendingSourceNames(source, 12, 100, {}); // below "Games\Editor"
    // Five names offend by themselves: "lt<x", "trail.", "CON", "sub/aux.txt" and the long one in
    // "deepest". Three pairs differ only in case and count once each, which makes 8.
    QCOMPARE(all.count, 8);
    QCOMPARE(all.offences.size(), 8);
    const QString text = all.offences.join(u'\n');
    for (const QString &expected :
         {QStringLiteral("lt<x — знак"), QStringLiteral("trail. — точка"), QStringLiteral("CON — имя устройства"),
          QStringLiteral("sub/aux.txt — имя устройства"), QStringLiteral("deepest/") + QString(100, u'd')})
        QVERIFY2(text.contains(expected), qPrintable(text));
    // Either name of a pair may be reported as the clashing one, since that depends on the order
    // in which the folder is read.
    for (const auto &[one, other] : {std::pair{QStringLiteral("a.txt"), QStringLiteral("A.TXT")},
                                     {QStringLiteral("Dir"), QStringLiteral("dir")},
                                     {QStringLiteral("Игры/ёж.txt"), QStringLiteral("Игры/ЁЖ.TXT")}})
        QVERIFY2(text.contains(one + " — совпадает с «" + other + "»")
                     || text.contains(other + " — совпадает с «" + one + "»"),
                 qPrintable(text));
    QVERIFY(!text.contains("fine.txt"));
    QVERIFY(!text.contains("loop/"));

    // The cap shortens the list but not the count, and reaching it is not a cancellation.
    const SourceNames few = offendingSourceNames(source, 12, 5, {});
    QCOMPARE(few.count, 8);
    QCOMPARE(few.offences.size(), 5);
    QVERIFY(!few.cancelled);
}

void TestProgramRulesPosix::sourceLookStopsWhenAsked()
{
    QTemporaryDir dir;
    testing::makeFile(dir.filePath("Editor/a/b/c/CON"), QByteArray("x"));
    int visited = 0;
    // The callback returns true on its first call and false on its second. Exactly two visits
    // prove that the search ends at once instead of going on down to "CON".
    const SourceNames stopped =
        offendingSourceNames(dir.filePath("Editor"), 12, 5, [&](const std::string &) { return ++visited < 2; });
    QVERIFY(stopped.cancelled);
    QCOMPARE(visited, 2);
}

QTEST_GUILESS_MAIN(TestProgramRulesPosix)
#include "tst_programrules_posix.moc"
