// The launcher's text rules, natively: which path entries may be started, and the grouping.
#include "discpath.h"
#include "programs.h"

#include <QTest>

using namespace quenlo::launcher;

class TestLauncherRules : public QObject {
    Q_OBJECT
private slots:
    void pathsOnTheDisc_data();
    void pathsOnTheDisc();
    void recordsAndGroups();
    void manyCategoriesKeepTheirOrder();
    void searchKeepsMatchingGroups();
};

void TestLauncherRules::pathsOnTheDisc_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("components"); // empty: refused
    const QStringList refused;
    QTest::newRow("category, folder, file")
        << R"(Games\Editor\editor.exe)" << QStringList{"Games", "Editor", "editor.exe"};
    QTest::newRow("no category") << R"(\Editor\editor.exe)" << QStringList{"Editor", "editor.exe"};
    QTest::newRow("doubled separator inside") << R"(Games\\Editor\e.exe)" << QStringList{"Games", "Editor", "e.exe"};
    QTest::newRow("forward slashes") << "Games/Editor/e.exe" << QStringList{"Games", "Editor", "e.exe"};
    QTest::newRow("Cyrillic and blanks inside")
        << "Игры\\Мой редактор\\ред.exe" << QStringList{"Игры", "Мой редактор", "ред.exe"};
    QTest::newRow("dots inside a name") << R"(Games\v1.2\a..b.exe)" << QStringList{"Games", "v1.2", "a..b.exe"};
    QTest::newRow("parent") << R"(..\outside.exe)" << refused;
    QTest::newRow("parent inside") << R"(Games\..\..\outside.exe)" << refused;
    QTest::newRow("parent with slashes") << "Games/../../x.exe" << refused;
    QTest::newRow("three dots") << R"(Games\...\x.exe)" << refused;
    QTest::newRow("dot and space") << R"(Games\. .\x.exe)" << refused;
    QTest::newRow("current folder") << R"(.\x.exe)" << refused;
    QTest::newRow("drive letter") << R"(C:\Windows\notepad.exe)" << refused;
    QTest::newRow("drive-relative") << R"(C:x.exe)" << refused;
    QTest::newRow("stream") << R"(Games\a.exe:hidden)" << refused;
    QTest::newRow("server") << R"(\\server\share\x.exe)" << refused;
    QTest::newRow("device namespace") << R"(\\?\C:\x.exe)" << refused;
    QTest::newRow("mixed server") << R"(/\server\x.exe)" << refused;
    QTest::newRow("wildcard") << R"(Games\*.exe)" << refused;
    QTest::newRow("control character") << "Games\\a\tb.exe" << refused;
    QTest::newRow("empty") << "" << refused;
    QTest::newRow("only separators") << R"(\)" << refused;
}

void TestLauncherRules::pathsOnTheDisc()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, components);
    const auto got = discComponents(entry.toStdWString());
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
    QVERIFY(programs[3].path.empty() && !programs[3].hasSerial());

    const std::vector<Group> groups = groupsOf(programs);
    QCOMPARE(groups.size(), size_t(3));
    QVERIFY(groups[0].category == L"Games" && groups[0].programs == (std::vector<size_t>{0, 2}));
    QVERIFY(groups[1].category.empty() && groups[1].programs == (std::vector<size_t>{1, 3}));
    QVERIFY(groups[2].category == L"games" && groups[2].programs == (std::vector<size_t>{4}));
}

// Grouping once compared every program with every category: minutes for this many.
void TestLauncherRules::manyCategoriesKeepTheirOrder()
{
    std::vector<Program> programs;
    for (int i = 0; i < 100000; ++i)
        programs.push_back({L"p", L"C" + std::to_wstring(i % 60000) + L"\\p\\p.exe", {}});
    const std::vector<Group> groups = groupsOf(programs);
    QCOMPARE(groups.size(), size_t(60000));
    for (size_t g : {size_t(0), size_t(39999), size_t(59999)}) {
        QVERIFY(groups[g].category == L"C" + std::to_wstring(g));
        QVERIFY(groups[g].programs.size() == (g < 40000 ? 2u : 1u) && groups[g].programs[0] == g);
    }
}

void TestLauncherRules::searchKeepsMatchingGroups()
{
    const std::vector<Group> groups{{L"Games", {0, 2, 4}}, {L"", {1}}, {L"Tools", {3, 5}}};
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
    QCOMPARE(indexes(matching(groups, [](size_t i) { return i % 2 == 0; })), (QStringList{"Games:024"}));
    QCOMPARE(indexes(matching(groups, [](size_t i) { return i >= 3; })), (QStringList{"Games:4", "Tools:35"}));
    QCOMPARE(indexes(matching(groups, [](size_t) { return true; })), (QStringList{"Games:024", ":1", "Tools:35"}));
    QVERIFY(matching(groups, [](size_t) { return false; }).empty());
}

QTEST_APPLESS_MAIN(TestLauncherRules)
#include "tst_launcher_rules.moc"
