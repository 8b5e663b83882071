// The real Autorun.exe under wine with real programs on the disc: what it tells of each (icon,
// version resource, size, readme), the search box, the window's place, and catalogues too large
// or texts too long for a tree and an edit box.
#include "base/codepage.h"
#include "testsupport.h"
#include "winerun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo::testing;

namespace {

QString helper(const QString &name)
{
    return QStringLiteral(QUENLO_LAUNCHER_HELPERS "/") + name;
}

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    writeBytes(path, bytes);
}

void putProgram(const QString &path, const QString &helperName)
{
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(QFile::copy(helper(helperName), path));
}

QByteArray cp1251(const QString &text)
{
    return quenlo::cp1251::encode(text).value_or("?");
}

QByteArray record(const QString &name, const QString &path, const QString &serial = "No Serial")
{
    return cp1251(name) + "\r\n\t" + cp1251(path) + "\r\n\t" + cp1251(serial) + "\r\n";
}

QString details(const QString &disc)
{
    const wine::Outcome out = wine::run(disc + "/Autorun.exe", {"--details"});
    return out.finished && out.exitCode == 0 ? QString::fromUtf8(out.out) : QStringLiteral("(failed)");
}

} // namespace

class TestLauncherPrograms : public QObject {
    Q_OBJECT
private slots:
    void detailsOfProgramsOnTheDisc();
    void searchTypedInTheTreeStartsTheFirstMatch();
    void searchReadsYoAsYe_data();
    void searchReadsYoAsYe();
    void escapeNeverClosesTheWindow();
    void readmeOpensThroughTheShell_data();
    void readmeOpensThroughTheShell();
    void failedStartNamesTheFileInTheSystemText();
    void windowCentredAndResizable();
    void longCategoryFilledToItsEnd();
    void hundredThousandCategories();
    void megabyteName();
};

void TestLauncherPrograms::detailsOfProgramsOnTheDisc()
{
    QTemporaryDir root;
    const QString disc = root.filePath("disc");
    wine::makeDisc(disc, record("Editor", R"(Tools\Editor\editor.exe)", "AB-1")
                             + record("Neutral", R"(Tools\Neutral\n.exe)")
                             + record(QStringLiteral("Маркер"), QStringLiteral(R"(Игры\Marker\marker.exe)"))
                             + record("Web", R"(Html\Web\web.exe)") + record("Missing", R"(Tools\Missing\m.exe)"));
    // An icon, Russian and English texts with the Russian one named by its translation table,
    // and two readmes, of which readme.txt comes first whatever its letter case.
    putProgram(disc + "/Tools/Editor/editor.exe", "described.exe");
    put(disc + "/Tools/Editor/ReadMe.TXT", cp1251(QStringLiteral("\r\nРедактор текстов «Ёлка»\r\nВерсия 2.5  \r\n")));
    put(disc + "/Tools/Editor/readme.htm", "<p>html</p>");
    // No icon, a neutral table only; a UTF-8 readme with a Cyrillic name in capitals.
    putProgram(disc + "/Tools/Neutral/n.exe", "neutral.exe");
    put(disc + QStringLiteral("/Tools/Neutral/ОПИСАНИЕ.TXT"), "\xEF\xBB\xBF" + QStringLiteral("Нейтральный ✓").toUtf8());
    // Nothing at all; its readme is a link leading off the disc, which is not read.
    putProgram(disc + QStringLiteral("/Игры/Marker/marker.exe"), "marker.exe");
    put(root.filePath("outside/readme.txt"), "secret\r\n");
    QVERIFY(QFile::link(root.filePath("outside/readme.txt"), disc + QStringLiteral("/Игры/Marker/readme.txt")));
    // A readme that is no text: named, not shown.
    putProgram(disc + "/Html/Web/web.exe", "marker.exe");
    put(disc + "/Html/Web/Readme.HTML", "<p>html</p>");

    const QString editorSize = QString::number(QFileInfo(helper("described.exe")).size());
    auto spaced = [](QString digits) {
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, ' ');
        return digits;
    };
    const QString expected =
        QStringLiteral(
            "Название: Editor\nПуть: Tools\\Editor\\editor.exe\nСерийный номер: AB-1\n"
            "Описание файла: Текстовый редактор «Ёлка»\nПроизводитель: ООО «Пример»\nВерсия: 2.5.0.17\n"
            "Авторские права: © ООО «Пример», 2024\nРазмер файла: %1 байт\n"
            "Файл описания: Tools\\Editor\\ReadMe.TXT\n\nРедактор текстов «Ёлка»\nВерсия 2.5\nЗначок: есть\n\n"
            "Название: Neutral\nПуть: Tools\\Neutral\\n.exe\nСерийный номер: нет\n"
            "Описание файла: Neutral tool\nПроизводитель: Neutral Ltd\nВерсия: 1.2.3.4\n"
            "Размер файла: %2 байт\nФайл описания: Tools\\Neutral\\ОПИСАНИЕ.TXT\n\nНейтральный ✓\n"
            "Значок: нет\n\n"
            "Название: Маркер\nПуть: Игры\\Marker\\marker.exe\nСерийный номер: нет\n"
            "Размер файла: %3 байт\nЗначок: нет\n\n"
            "Название: Web\nПуть: Html\\Web\\web.exe\nСерийный номер: нет\nРазмер файла: %3 байт\n"
            "Файл описания: Html\\Web\\Readme.HTML\nЗначок: нет\n\n"
            "Название: Missing\nПуть: Tools\\Missing\\m.exe\nСерийный номер: нет\nЗначок: нет\n\n")
            .arg(spaced(editorSize), spaced(QString::number(QFileInfo(helper("neutral.exe")).size())),
                 spaced(QString::number(QFileInfo(helper("marker.exe")).size())));
    QCOMPARE(details(disc), expected);
    QCOMPARE(readBytes(disc + "/Tools/Editor/editor.exe"), readBytes(helper("described.exe"))); // read only
}

// Letters typed while the tree has the focus go to the box; Cyrillic matches in any case, and
// Enter starts the first match.
void TestLauncherPrograms::searchTypedInTheTreeStartsTheFirstMatch()
{
    QTemporaryDir disc;
    wine::makeDisc(disc.path(),
                   record("Tool", R"(Tools\Tool\tool.exe)")
                       + record(QStringLiteral("Старый редактор"), R"(Tools\Old\old.exe)")
                       + record(QStringLiteral("Игра «Маркер»"), QStringLiteral(R"(Игры\Marker\marker.exe)")));
    putProgram(disc.filePath("Tools/Tool/tool.exe"), "marker.exe");
    putProgram(disc.filePath(QStringLiteral("Игры/Marker/marker.exe")), "marker.exe");
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.keys({"Cyrillic_em", "Cyrillic_A", "Cyrillic_ER", "Cyrillic_KA"});
    window.screenshot(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-search.png"));
    window.keys({"Return"});
    QVERIFY(wine::waitForFile(disc.filePath(QStringLiteral("Игры/Marker/started.txt")), 30));
    QVERIFY(!QFileInfo::exists(disc.filePath("Tools/Tool/started.txt")));
}

void TestLauncherPrograms::searchReadsYoAsYe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("typed");
    QTest::newRow("е typed, ё in the name") << QStringLiteral("Сапёр") << QStringList{"Cyrillic_pe", "Cyrillic_ie"};
    QTest::newRow("ё typed, е in the name") << QStringLiteral("Елка") << QStringList{"Cyrillic_io", "Cyrillic_el"};
    QTest::newRow("Ё typed, ё in the name") << QStringLiteral("Ёжик") << QStringList{"Cyrillic_IO", "Cyrillic_zhe"};
}

// The first program would be started if the search found nothing else.
void TestLauncherPrograms::searchReadsYoAsYe()
{
    QFETCH(QString, name);
    QFETCH(QStringList, typed);
    QTemporaryDir disc;
    wine::makeDisc(disc.path(),
                   record("Tool", R"(Tools\Tool\tool.exe)") + record(name, QStringLiteral(R"(Игры\Marker\marker.exe)")));
    putProgram(disc.filePath("Tools/Tool/tool.exe"), "marker.exe");
    putProgram(disc.filePath(QStringLiteral("Игры/Marker/marker.exe")), "marker.exe");
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.keys(typed);
    window.keys({"Return"});
    QVERIFY(wine::waitForFile(disc.filePath(QStringLiteral("Игры/Marker/started.txt")), 30));
    QVERIFY(!QFileInfo::exists(disc.filePath("Tools/Tool/started.txt")));
}

// Escape empties the box, then takes the focus to the tree; more Escapes change nothing. Exit
// and Alt+F4 close the window.
void TestLauncherPrograms::escapeNeverClosesTheWindow()
{
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), record("Tool", R"(Tools\Tool\tool.exe)"));
    putProgram(disc.filePath("Tools/Tool/tool.exe"), "marker.exe");
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.keys({"z", "z", "Return"}); // nothing matches: Enter starts nothing
    window.keys({"Escape", "Escape", "Escape"});
    QVERIFY(!window.exited(2));
    // The whole tree is back and has the focus: Tab goes from it to Start, which starts the program
    // (from the box, Tab would go to the tree and Space do nothing).
    window.keys({"Down", "Tab", "space"});
    QVERIFY(wine::waitForFile(disc.filePath("Tools/Tool/started.txt"), 30));
    window.keys({"Escape"});
    QVERIFY(!window.exited(2));
    window.keys({"alt+F4"});
    QVERIFY(window.exited());
}

void TestLauncherPrograms::readmeOpensThroughTheShell_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("Tab") << QStringList{"Tab", "Tab", "Tab", "space"};
    QTest::newRow("access key") << QStringList{"alt+Cyrillic_es"};
}

// From the tree: Start, Open folder, then the readme (Copy serial number is off: no serial), or
// its access key. wine opens RTF files with its WordPad.
void TestLauncherPrograms::readmeOpensThroughTheShell()
{
    QFETCH(QStringList, keys);
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), record("Editor", R"(Tools\Editor\editor.exe)"));
    putProgram(disc.filePath("Tools/Editor/editor.exe"), "described.exe");
    put(disc.filePath("Tools/Editor/Readme.RTF"), "{\\rtf1 Read me}");
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.keys({"Down"});
    window.screenshot(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-details.png"));
    window.keys(keys);
    QVERIFY(wine::waitForWindow("wordpad.exe", QString(), 30));
    QVERIFY(window.windows(1)); // no message
    QVERIFY(!QFileInfo::exists(disc.filePath("Tools/Editor/started.txt")));
}

// A program that is no program: the system's text names it where it has a place for a name,
// and no "%1" is left.
void TestLauncherPrograms::failedStartNamesTheFileInTheSystemText()
{
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), record("Broken", R"(Tools\Broken\broken.exe)"));
    put(disc.filePath("Tools/Broken/broken.exe"), QByteArray(4096, 'x'));
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.keys({"Down", "Return"});
    QVERIFY(window.windows(2));
    window.screenshot(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-start-failed.png"));
    QTemporaryDir reader;
    QVERIFY(QFile::copy(helper("msgtext.exe"), reader.filePath("msgtext.exe")));
    const wine::Outcome read = wine::run(reader.filePath("msgtext.exe"), {});
    QVERIFY(read.finished);
    QCOMPARE(read.exitCode, 0);
    const QString text = QString::fromUtf8(readBytes(reader.filePath("msgtext.txt")));
    const QString path = wine::windowsPath(disc.filePath("Tools/Broken/broken.exe"));
    QVERIFY2(text.contains(QStringLiteral("Не удалось запустить программу:")), qPrintable(text));
    QVERIFY2(!text.contains("%1"), qPrintable(text));
    QVERIFY2(text.count(path, Qt::CaseInsensitive) == 2, qPrintable(text + "\n" + path)); // its line, and the system's text
}

namespace {

// The dark pixels of the window's lowest strip, where the buttons are: their texts and edges.
int buttonRowInk(const QImage &window)
{
    int ink = 0;
    for (int y = std::max(0, window.height() - 45); y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            if (qGray(window.pixel(x, y)) < 110)
                ++ink;
    return ink;
}

} // namespace

// Xvfb's one screen holds the pointer: the window opens in its middle, and can be made larger,
// with its buttons painted where they moved to.
void TestLauncherPrograms::windowCentredAndResizable()
{
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), record("Tool", R"(Tools\Tool\tool.exe)"));
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    const QRect g = window.geometry();
    QVERIFY2(qAbs(g.center().x() - 512) <= 20 && qAbs(g.center().y() - 384) <= 30,
             qPrintable(QString("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
    const QImage first = window.grab();
    first.save(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-window-first.png"));
    const int before = buttonRowInk(first);
    QVERIFY2(before > 200, qPrintable(QString::number(before)));
    window.resize(860, 560); // still on the screen, which the grab reads
    const QRect larger = window.geometry();
    QVERIFY(larger.width() > g.width() && larger.height() > g.height());
    window.screenshot(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-resized.png"));
    const QImage after = window.grab();
    after.save(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-resized-window.png"));
    // The same buttons, at least as much ink: a blank row has only the background.
    const int ink = buttonRowInk(after);
    QVERIFY2(ink >= before * 9 / 10, qPrintable(QString("%1 before, %2 after").arg(before).arg(ink)));
}

// Programs past the first screenful are inserted once the window shows: all of them arrive.
void TestLauncherPrograms::longCategoryFilledToItsEnd()
{
    QTemporaryDir disc;
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += record("Program " + QString::number(i), R"(Games\Missing\p.exe)");
    wine::makeDisc(disc.path(), bytes + record("Last", R"(Games\Marker\marker.exe)"));
    putProgram(disc.filePath("Games/Marker/marker.exe"), "marker.exe");
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    QTest::qWait(1000);
    window.keys({"End", "Return"});
    QVERIFY(wine::waitForFile(disc.filePath("Games/Marker/started.txt"), 30));
}

// Each program in a category of its own once kept the window from showing for minutes. The
// search goes through all of them; the first match is in the first category.
void TestLauncherPrograms::hundredThousandCategories()
{
    QTemporaryDir disc;
    QByteArray bytes = record("Program marker", R"(Games\Marker\marker.exe)");
    for (int i = 0; i < 100000; ++i)
        bytes += "Program " + QByteArray::number(i) + "\r\n\tC" + QByteArray::number(i) + "\\P\\p.exe\r\n\tNo Serial\r\n";
    wine::makeDisc(disc.path(), bytes);
    putProgram(disc.filePath("Games/Marker/marker.exe"), "marker.exe");
    wine::Window window(disc.path());
    QVERIFY(window.shown(60));
    window.screenshot(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-100k-categories.png"));
    window.keys({"P", "R", "O", "G", "Return"});
    QVERIFY(wine::waitForFile(disc.filePath("Games/Marker/started.txt"), 30));
}

// Selecting a program with a megabyte-long name once took the edit box forever.
void TestLauncherPrograms::megabyteName()
{
    QTemporaryDir disc;
    const QByteArray name(1 << 20, 'n');
    wine::makeDisc(disc.path(), name + "\r\n\tGames\\Marker\\marker.exe\r\n\tNo Serial\r\n");
    putProgram(disc.filePath("Games/Marker/marker.exe"), "marker.exe");
    const QString listed = details(disc.path());
    QVERIFY(listed.startsWith(QStringLiteral("Название: ") + QString(2000, 'n') + QStringLiteral("…\nПуть: ")));

    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.keys({"Down", "Return"});
    QVERIFY(wine::waitForFile(disc.filePath("Games/Marker/started.txt"), 30));
}

// A GUI application on the test's X display, so the screen can be read; wine draws there.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestLauncherPrograms test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_launcher_programs.moc"
