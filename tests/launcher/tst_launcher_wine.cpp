// The real Autorun.exe under wine: the catalogue as it reads it, and its window driven by keys.
#include "../catalogue/filestxtcases.h"
#include "testsupport.h"
#include "winerun.h"

#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo::testing;

namespace {

QByteArray view(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

void copyMarker(const QString &folder)
{
    QDir().mkpath(folder);
    QVERIFY(QFile::copy(wine::markerExe(), folder + "/marker.exe"));
}

const QByteArray kMarkerRecord = "Marker\r\n\tGames\\Marker\\marker.exe\r\n\tNo Serial\r\n";

} // namespace

class TestLauncherWine : public QObject {
    Q_OBJECT
private slots:
    void readsTheCaseTable_data();
    void readsTheCaseTable();
    void readsLargeCatalogue();
    void missingCatalogue();
    void downEnterStartsProgramInItsFolder();
    void copySerialByKeyboard();
    void captionFromVolumeLabelAtDriveRoot();
    void openFolderOfProgram();
    void refusedPathStartsNothing_data();
    void refusedPathStartsNothing();
};

void TestLauncherWine::readsTheCaseTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("outline");
    QTest::addColumn<QByteArray>("levelError");
    for (const auto &c : kFilesTxtCases)
        QTest::newRow(c.name) << view(c.bytes) << view(c.outline) << view(c.levelError);
}

void TestLauncherWine::readsTheCaseTable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, outline);
    QFETCH(QByteArray, levelError);
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), bytes);
    const wine::Outcome listed = wine::list(disc.path());
    QVERIFY(listed.finished);
    QCOMPARE(listed.out, levelError.isEmpty() ? outline : outline + "! " + levelError + "\n");
    QCOMPARE(listed.exitCode, levelError.isEmpty() ? 0 : 3);
}

// A catalogue that does not fit one read of a pipe, in a folder with a Cyrillic name.
void TestLauncherWine::readsLargeCatalogue()
{
    QTemporaryDir root;
    const QString disc = root.filePath(QStringLiteral("Диск"));
    QByteArray bytes, expected;
    for (int i = 0; i < 3000; ++i) {
        bytes += "\xc8\xe3\xf0\xe0 " + QByteArray::number(i) + "\r\n\tGames\\g\\g.exe\r\n\tNo Serial\r\n";
        expected += QStringLiteral("Игра ").toUtf8() + QByteArray::number(i) + "\n\tGames\\g\\g.exe\n\tNo Serial\n";
    }
    wine::makeDisc(disc, bytes);
    const wine::Outcome listed = wine::list(disc);
    QVERIFY(listed.finished);
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(listed.out, expected);
}

void TestLauncherWine::missingCatalogue()
{
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), std::nullopt);
    const wine::Outcome listed = wine::list(disc.path());
    QVERIFY(listed.finished);
    QCOMPARE(listed.exitCode, 2);
    QCOMPARE(listed.out, QByteArray("! Files.txt: 2\n")); // ERROR_FILE_NOT_FOUND

    wine::Window window(disc.path());
    QVERIFY(window.shown());
    QCOMPARE(window.title(), QStringLiteral("Автозапуск")); // the test folder's volume has no label
    // For a look by eye: the window says that the catalogue is missing and where it was looked for.
    window.screenshot(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-no-catalogue.png"));
    window.keys({"Escape"});
    QVERIFY(window.exited());
}

void TestLauncherWine::downEnterStartsProgramInItsFolder()
{
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), "Tool\r\n\tTools\\Tool\\tool.exe\r\n\tS-1\r\n" + kMarkerRecord);
    copyMarker(disc.filePath("Games/Marker"));
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.screenshot(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-window.png"));
    // The first category is selected: Down goes to its program.
    window.keys({"Down", "Down", "Down", "Return"});
    QVERIFY(wine::waitForFile(disc.filePath("Games/Marker/started.txt"), 30));
    QVERIFY(!QFileInfo::exists(disc.filePath("started.txt")));
}

// Tab from the tree: Start, Open folder, then Copy serial number.
void TestLauncherWine::copySerialByKeyboard()
{
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), "Tool\r\n\tTools\\Tool\\tool.exe\r\n\tAB-12 \xb9"
                                "7\r\n");
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.keys({"Down", "Tab", "Tab", "Tab", "space"});
    window.screenshot(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-serial-copied.png"));
    QTemporaryDir reader;
    QVERIFY(QFile::copy(QStringLiteral(QUENLO_LAUNCHER_HELPERS "/clipread.exe"), reader.filePath("clipread.exe")));
    const wine::Outcome read = wine::run(reader.filePath("clipread.exe"), {});
    QVERIFY(read.finished);
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(QString::fromUtf8(readBytes(reader.filePath("clipboard.txt"))), QStringLiteral("AB-12 №7"));
}

// The disc as a drive of its own, as Windows sees an inserted CD; wine reads a drive's label
// from the file .windows-label at its root.
void TestLauncherWine::captionFromVolumeLabelAtDriveRoot()
{
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), kMarkerRecord);
    copyMarker(disc.filePath("Games/Marker"));
    QFile label(disc.filePath(".windows-label"));
    QVERIFY(label.open(QIODevice::WriteOnly));
    label.write(QStringLiteral("МОЙ ДИСК").toUtf8());
    label.close();
    const QString drive = qEnvironmentVariable("WINEPREFIX") + "/dosdevices/q:";
    QFile::remove(drive);
    QVERIFY(QFile::link(disc.path(), drive));
    auto removeDrive = qScopeGuard([&] { QFile::remove(drive); });

    const auto window = wine::Window::ofExe(R"(q:\Autorun.exe)");
    QVERIFY(window->shown());
    QCOMPARE(window->title(), QStringLiteral("МОЙ ДИСК"));
    window->keys({"Down", "Return"});
    QVERIFY(wine::waitForFile(disc.filePath("Games/Marker/started.txt"), 30));
}

// Tab from the tree: Start, then Open folder; wine's explorer names its window after the folder.
void TestLauncherWine::openFolderOfProgram()
{
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), kMarkerRecord);
    copyMarker(disc.filePath("Games/Marker"));
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.keys({"Down", "Tab", "Tab", "space"});
    QVERIFY(wine::waitForWindow("explorer.exe", "Marker", 30));
    QVERIFY(!QFileInfo::exists(disc.filePath("Games/Marker/started.txt")));
}

void TestLauncherWine::refusedPathStartsNothing_data()
{
    QTest::addColumn<QString>("entry"); // %1: the native path of the folder beside the disc
    QTest::newRow("parent folder") << R"(..\outside\marker.exe)";
    QTest::newRow("parent inside a category") << R"(Games\..\..\outside\marker.exe)";
    QTest::newRow("drive letter") << "Z:%1\\marker.exe";
    QTest::newRow("link leaving the disc") << R"(Games\Link\marker.exe)";
    QTest::newRow("missing executable") << R"(Games\Missing\marker.exe)";
}

void TestLauncherWine::refusedPathStartsNothing()
{
    QFETCH(QString, entry);
    QTemporaryDir root;
    const QString disc = root.filePath("disc"), outside = root.filePath("outside");
    copyMarker(outside);
    QDir().mkpath(disc + "/Games");
    QVERIFY(QFile::link(outside, disc + "/Games/Link"));
    QVERIFY(QFileInfo::exists(disc + "/Games/Link/marker.exe"));
    const QString text = entry.contains("%1") ? entry.arg(QString(outside).replace('/', '\\')) : entry;
    wine::makeDisc(disc, "Outside\r\n\t" + text.toLatin1() + "\r\n\tNo Serial\r\n");

    wine::Window window(disc);
    QVERIFY(window.shown());
    window.keys({"Down", "Return"});
    QVERIFY(window.windows(2)); // the refusal's message, or "Файл не найден: "
    window.screenshot(
        QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-refused-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
    QTest::qWait(2000); // a program started would have written its file by now
    QVERIFY(!QFileInfo::exists(outside + "/started.txt"));
    QVERIFY(!QFileInfo::exists(disc + "/Games/Link/started.txt"));

    // Open folder refuses the same path: its message again, and no explorer.
    window.keys({"Return"});
    QVERIFY(window.windows(1));
    window.keys({"Tab", "Tab", "space"});
    QVERIFY(window.windows(2));
    QVERIFY(!wine::waitForWindow("explorer.exe", QString(), 3));
}

QTEST_GUILESS_MAIN(TestLauncherWine)
#include "tst_launcher_wine.moc"
