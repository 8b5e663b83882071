// The launcher's text rules, natively: which path entries may be started, and the grouping.
#include "../discnames/entrycases.h"
#include "discpath.h"
#include "filekinds.h"
#include "programs.h"
#include "wording.h"

#include <QTest>

using namespace quenlo::launcher;
using quenlo::testing::kEntryCases;

// Calls the launcher's plain functions directly, with no window or disc involved. Qt Test runs
// each private slot as a test, and a slot with a partner ending in _data runs once per row of that
// partner's table. The tests follow the launcher's text from entries to programs, groups and
// search results, then check file kinds and the texts shown when a start fails. They share no
// state, so their order does not matter.
class TestLauncherRules : public QObject {
    Q_OBJECT
private slots:
    void pathsOnTheDisc_data();
    void pathsOnTheDisc();
    void recordsAndGroups();
    void manyCategoriesKeepTheirOrder();
    void searchKeepsMatchingGroups();
    void kindsOfFiles_data();
    void kindsOfFiles();
    void systemTextsGetThePath_data();
    void systemTextsGetThePath();
    void searchReadsYoAsYe();
};

// The launcher's wide strings reach the disc's own rule unchanged, component for component.
void TestLauncherRules::pathsOnTheDisc_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("components"); // empty: refused
    // A null components pointer becomes an empty list, which marks a refusal. An empty string
    // would not: split gives it one empty part, so that row would count as accepted.
    for (const auto &c : kEntryCases)
        QTest::newRow(c.name) << QString::fromUtf16(c.entry)
                              << (c.components ? QString::fromUtf16(c.components).split(u'\\') : QStringList());
}

void TestLauncherRules::pathsOnTheDisc()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, components);
    const auto got = discComponents(entry.toStdWString());
    // Acceptance is compared first, so a wrong verdict stops the row here. Past this line an empty
    // result is an expected refusal, and the return below keeps it from being dereferenced.
    QCOMPARE(got.has_value(), !components.isEmpty());
    if (!got)
        return;
    QStringList texts;
    for (const std::wstring &c : *got)
        texts << QString::fromStdWString(c);
    QCOMPARE(texts, components);
}

void TestLauncherRules::recordsAndGroups()
{
    // The number is the depth. An entry at depth 0 starts a program; the first entry at depth 1
    // after it is the path and the second the serial. Chess carries two further entries, "deeper"
    // and "third", which must change neither.
    const std::vector<Entry> entries{{0, L"Editor"},
                                     {1, L"Games\\Editor\\e.exe"},
                                     {1, L"No Serial"},
                                     {0, L"Tool"},
                                     {1, L"\\Tool\\t.exe"},
                                     {1, L"ABC-1"},
                                     {0, L"Chess"},
                                     {1, L"Games\\Chess\\c.exe"},
                                     {1, L"S2"},
                                     {2, L"deeper"},
                                     {1, L"third"},
                                     {0, L"Bare"}, // no children
                                     {0, L"Other"},
                                     {1, L"games\\Other\\o.exe"}};
    const std::vector<Program> programs = programsOf(entries);
    QCOMPARE(programs.size(), size_t(5));
    QVERIFY(programs[0].path == L"Games\\Editor\\e.exe" && !programs[0].hasSerial());
    QVERIFY(programs[1].serial == L"ABC-1" && programs[1].hasSerial());
    QVERIFY(programs[2].path == L"Games\\Chess\\c.exe" && programs[2].serial == L"S2");
    // A program without children still counts and keeps its index, with path and serial empty.
    QVERIFY(programs[3].path.empty() && !programs[3].hasSerial());

    const std::vector<Group> groups = groupsOf(programs);
    QCOMPARE(groups.size(), size_t(3));
    // Groups stand in the order their category first appears and hold indexes into programs, not
    // copies. Chess therefore joins Editor as {0, 2}, although Tool came between them.
    QVERIFY(groups[0].category == L"Games" && groups[0].programs == (std::vector<size_t>{0, 2}));
    // A path with a leading backslash and an empty path both give the empty category, so Tool (1)
    // and Bare (3) share a group.
    QVERIFY(groups[1].category.empty() && groups[1].programs == (std::vector<size_t>{1, 3}));
    // Categories are compared with letter case, so "games" stays apart from "Games".
    QVERIFY(groups[2].category == L"games" && groups[2].programs == (std::vector<size_t>{4}));
}

// Grouping once compared every program with every category: minutes for this many.
void TestLauncherRules::manyCategoriesKeepTheirOrder()
{
    std::vector<Program> programs;
    // The remainder makes categories repeat after 60000 programs: C0 to C39999 get a second
    // program, C40000 to C59999 have one. C39999, for instance, holds programs 39999 and 99999.
    for (int i = 0; i < 100000; ++i)
        programs.push_back({L"p", L"C" + std::to_wstring(i % 60000) + L"\\p\\p.exe", {}});
    const std::vector<Group> groups = groupsOf(programs);
    QCOMPARE(groups.size(), size_t(60000));
    // The first category, the last with two programs and the last of all.
    for (size_t g : {size_t(0), size_t(39999), size_t(59999)}) {
        QVERIFY(groups[g].category == L"C" + std::to_wstring(g));
        QVERIFY(groups[g].programs.size() == (g < 40000 ? 2u : 1u) && groups[g].programs[0] == g);
    }
}

void TestLauncherRules::searchKeepsMatchingGroups()
{
    const std::vector<Group> groups{{L"Games", {0, 2, 4}}, {L"", {1}}, {L"Tools", {3, 5}}};
    // Flattens each group to its category, a colon and its indexes, so {L"Games", {0, 2, 4}} reads
    // "Games:024" and one comparison covers both order and content.
    auto indexes = [](const std::vector<Group> &shown) {
        QStringList out;
        for (const Group &g : shown) {
            QString line = QString::fromStdWString(g.category) + ":";
            for (size_t i : g.programs)
                line += QString::number(i);
            out << line;
        }
        return out;
    };
    // The predicate gets the program's index, not its place in the group. Groups left with no
    // program are dropped, here the unnamed one and Tools.
    QCOMPARE(indexes(matching(groups, [](size_t i) { return i % 2 == 0; })), (QStringList{"Games:024"}));
    QCOMPARE(indexes(matching(groups, [](size_t i) { return i >= 3; })), (QStringList{"Games:4", "Tools:35"}));
    QCOMPARE(indexes(matching(groups, [](size_t) { return true; })), (QStringList{"Games:024", ":1", "Tools:35"}));
    QVERIFY(matching(groups, [](size_t) { return false; }).empty());
}

// Lets test rows store a FileKind. It must stand at global scope and before the first addColumn or
// QFETCH that uses the type.
Q_DECLARE_METATYPE(FileKind)

void TestLauncherRules::kindsOfFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<bool>("readable"); // a shortcut IShellLinkW can read
    QTest::newRow("program") << R"(Z:\d\Games\x.exe)" << FileKind::Program << false;
    QTest::newRow("upper case") << R"(Z:\d\Games\SETUP.EXE)" << FileKind::Program << false;
    QTest::newRow("com") << R"(Z:\d\x.com)" << FileKind::Program << false;
    QTest::newRow("shortcut") << R"(Z:\d\x.lnk)" << FileKind::Shortcut << true;
    QTest::newRow("shortcut in upper case") << R"(Z:\d\X.LNK)" << FileKind::Shortcut << true;
    // All of these are shortcuts by kind but not readable ones: in this table only .lnk is both.
    for (const char *ext :
         {".pif", ".url", ".scf", ".website", ".appref-ms", ".library-ms", ".search-ms", ".settingcontent-ms"})
        QTest::newRow(ext) << QStringLiteral("Z:\\d\\x%1").arg(ext) << FileKind::Shortcut << false;
    for (const char *ext : {".bat", ".cmd", ".vbs", ".js", ".wsf", ".ps1", ".scr", ".msi"})
        QTest::newRow(ext) << QStringLiteral("Z:\\d\\x%1").arg(ext) << FileKind::Script << false;
    QTest::newRow("document") << R"(Z:\d\readme.txt)" << FileKind::Document << false;
    QTest::newRow("no extension") << R"(Z:\d\README)" << FileKind::Document << false;
    // Only the last component's extension counts; the .exe here belongs to a folder.
    QTest::newRow("dot in a folder only") << R"(Z:\d\v1.exe\README)" << FileKind::Document << false;
    QTest::newRow("exe inside the name") << R"(Z:\d\x.exe.txt)" << FileKind::Document << false;
}

void TestLauncherRules::kindsOfFiles()
{
    QFETCH(QString, path);
    QFETCH(FileKind, kind);
    QFETCH(bool, readable);
    QCOMPARE(kindOf(path.toStdWString()), kind);
    QCOMPARE(readableShortcut(path.toStdWString()), readable);
}

void TestLauncherRules::systemTextsGetThePath_data()
{
    QTest::addColumn<QString>("text"); // as FormatMessage gives it with its inserts left alone
    QTest::addColumn<QString>("shown");
    // Must stay the same text as the path in systemTextsGetThePath, which does the inserting.
    const QString path = QStringLiteral(R"(E:\Редакторы\Блокнот\описание.txt)");
    QTest::newRow("Russian") << QStringLiteral("Ошибка в формате EXE для %1.")
                             << QStringLiteral("Ошибка в формате EXE для %1.").arg(path);
    QTest::newRow("English") << "%1 is not a valid Win32 application." << path + " is not a valid Win32 application.";
    QTest::newRow("with a format") << "Cannot open %1!s!: denied"
                                   << "Cannot open " + path + ": denied";
    // Every numbered insert gets the path, whatever its number.
    QTest::newRow("two inserts") << "%1 needs %2" << path + " needs " + path;
    // Both digits belong to the insert; reading only %1 would leave a stray "2" after the path.
    QTest::newRow("two digits") << "x %12 y"
                                << "x " + path + " y";
    QTest::newRow("percent sign") << "100%% of %1"
                                  << "100% of " + path;
    QTest::newRow("none") << "Access is denied."
                          << "Access is denied.";
    QTest::newRow("other escapes stay") << "a%0 b%n c%"
                                        << "a%0 b%n c%";
    // Without the closing mark "!s" is no format, so it stays as ordinary text after the path.
    QTest::newRow("format never closed") << "%1!s" << path + "!s";
}

void TestLauncherRules::systemTextsGetThePath()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const std::wstring path = LR"(E:\Редакторы\Блокнот\описание.txt)";
    QCOMPARE(QString::fromStdWString(withInserts(text.toStdWString(), path)), shown);
}

void TestLauncherRules::searchReadsYoAsYe()
{
    // Lower-cases and turns ё into е, so "Ёлка" and "елка" take the same form. A text already in
    // that form, as in the last check, comes back unchanged.
    QCOMPARE(QString::fromStdWString(searchForm(L"сапёр")), QStringLiteral("сапер"));
    QCOMPARE(QString::fromStdWString(searchForm(L"Ёлка ёж")), QStringLiteral("елка еж"));
    QCOMPARE(QString::fromStdWString(searchForm(L"tool е")), QStringLiteral("tool е"));
}

// Runs without an application object, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestLauncherRules)
#include "tst_launcher_rules.moc"
