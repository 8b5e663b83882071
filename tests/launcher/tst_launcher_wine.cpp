// The real Autorun.exe under wine: the catalogue as it reads it, and its window driven by keys.
#include "../catalogue/encodingcases.h"
#include "../catalogue/filestxtcases.h"
#include "../discnames/entrycases.h"
#include "testsupport.h"
#include "winerun.h"

#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace quenlo::testing;

namespace {

// Runs the launcher on temporary disc folders and judges it from outside. The listing tests
// compare its output and exit code with the text expected for a Files.txt. The window tests send
// keys, then look for the started.txt that marker.exe leaves, or for a second window when a start
// is refused. A disc's files and links have to be in place before the launcher is started on it.
QByteArray view(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Puts the marker program in a folder, creating it if needed. QFile::copy does not overwrite, so a
// second call for the same folder fails. A failed check here returns from this helper alone; the
// calling test goes on.
void copyMarker(const QString &folder)
{
    QDir().mkpath(folder);
    QVERIFY(QFile::copy(wine::markerExe(), folder + "/marker.exe"));
}

// One complete record: name, path, and "No Serial" for none. The path matches copyMarker() on the
// disc's Games/Marker, and its first component is the category shown in the tree.
const QByteArray kMarkerRecord = "Marker\r\n\tGames\\Marker\\marker.exe\r\n\tNo Serial\r\n";

// Gives an empty array when the text has a character the code page lacks. An empty text gives the
// same result, so the caller has to tell the two apart.
QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    // Naming the type QByteArray makes the conversion happen here: encode() returns a lazy object,
    // and with auto the error flag would be read before anything was encoded.
    const QByteArray bytes = encoder.encode(text);
    return encoder.hasError() ? QByteArray() : bytes;
}

// Creates the parent folders and replaces any earlier content. As in copyMarker(), a failed check
// ends this helper and not the test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Wraps a path, already in the catalogue's encoding, in a record for a program without a serial.
QByteArray record(const QByteArray &entry)
{
    return "Program\r\n\t" + entry + "\r\n\tNo Serial\r\n";
}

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
    void pathRuleAgreesWithTheDiscTable();
    void readsEveryEncoding_data();
    void readsEveryEncoding();
    void catalogueInUnicodeShownAndStarted_data();
    void catalogueInUnicodeShownAndStarted();
    void shortcutStartsOnlyWhatIsOnTheDisc_data();
    void shortcutStartsOnlyWhatIsOnTheDisc();
    void scriptRunsInItsFolderOnTheDisc_data();
    void scriptRunsInItsFolderOnTheDisc();
    void plantedDllsAreNeverLoaded();
    void shellLoadedWhenFirstNeeded();
    void filledModeEndsOnceTheTreeIsFull_data();
    void filledModeEndsOnceTheTreeIsFull();
};

void TestLauncherWine::readsTheCaseTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("outline");
    // Empty for a catalogue whose levels are in order.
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
    // A level error does not discard what was read: the outline is printed first, then a line with
    // the error. An outline of "A\n" with the error "X" is expected as "A\n! X\n", with exit code
    // 3.
    QCOMPARE(listed.out, levelError.isEmpty() ? outline : outline + "! " + levelError + "\n");
    QCOMPARE(listed.exitCode, levelError.isEmpty() ? 0 : 3);
}

// A catalogue that does not fit one read of a pipe, in a folder with a Cyrillic name.
void TestLauncherWine::readsLargeCatalogue()
{
    QTemporaryDir root;
    const QString disc = root.filePath(QStringLiteral("Диск"));
    QByteArray bytes, expected;
    // The catalogue's name bytes are Windows-1251 while the listing is UTF-8, so the launcher has
    // to convert. The expected listing comes to 118890 bytes: 36 fixed bytes for each of 3000
    // records plus 10890 digits.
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
    window.keys({"alt+F4"}); // Escape never closes it
    QVERIFY(window.exited());
}

void TestLauncherWine::downEnterStartsProgramInItsFolder()
{
    QTemporaryDir disc;
    // Two categories make the tree Tools, Tool, Games, Marker, so three steps down from the first
    // lead to Marker. The file tool.exe is not on the disc, so stopping too early would leave no
    // started.txt.
    wine::makeDisc(disc.path(), "Tool\r\n\tTools\\Tool\\tool.exe\r\n\tS-1\r\n" + kMarkerRecord);
    copyMarker(disc.filePath("Games/Marker"));
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.screenshot(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-window.png"));
    // The first category is selected: Down goes to its program.
    window.keys({"Down", "Down", "Down", "Return"});
    QVERIFY(wine::waitForFile(disc.filePath("Games/Marker/started.txt"), 30));
    // A started.txt at the root would mean that the program ran in the launcher's folder instead
    // of its own.
    QVERIFY(!QFileInfo::exists(disc.filePath("started.txt")));
}

// Tab from the tree: Start, Open folder, then Copy serial number.
void TestLauncherWine::copySerialByKeyboard()
{
    QTemporaryDir disc;
    // The literal is split after \xb9 because a hex escape takes in all hex digits that follow and
    // would swallow the 7. The byte is the numero sign in Windows-1251, expected back from the
    // clipboard as Unicode.
    wine::makeDisc(disc.path(), "Tool\r\n\tTools\\Tool\\tool.exe\r\n\tAB-12 \xb9"
                                "7\r\n");
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.keys({"Down", "Tab", "Tab", "Tab", "space"});
    window.screenshot(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-serial-copied.png"));
    // The helper runs from a folder of its own and leaves the clipboard's text there as UTF-8, so
    // the check goes through another process and not through the launcher.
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
    // Closing flushes the label to disk before wine reads it.
    label.close();
    // Wine maps drive letters through links in dosdevices, so this link makes the disc folder the
    // root of q:. WINEPREFIX has to be set for the path to be right.
    const QString drive = qEnvironmentVariable("WINEPREFIX") + "/dosdevices/q:";
    // A link left by an interrupted run would make QFile::link fail.
    QFile::remove(drive);
    QVERIFY(QFile::link(disc.path(), drive));
    // Removes the link even when a later check returns early. It is declared before the window, so
    // it runs after the window object is gone, and it deletes the link, not the folder behind it.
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
    // Opening the folder must not start the program in it.
    QVERIFY(!QFileInfo::exists(disc.filePath("Games/Marker/started.txt")));
}

void TestLauncherWine::refusedPathStartsNothing_data()
{
    QTest::addColumn<QString>("entry"); // %1: the native path of the folder beside the disc
    QTest::newRow("parent folder") << R"(..\outside\marker.exe)";
    QTest::newRow("parent inside a category") << R"(Games\..\..\outside\marker.exe)";
    // The sole row with a placeholder: wine's Z: is normally the root of the file system, so this
    // is a full path to a program that does exist.
    QTest::newRow("drive letter") << "Z:%1\\marker.exe";
    QTest::newRow("link leaving the disc") << R"(Games\Link\marker.exe)";
    // This path stays within the disc and fails because there is no file at its end.
    QTest::newRow("missing executable") << R"(Games\Missing\marker.exe)";
}

void TestLauncherWine::refusedPathStartsNothing()
{
    QFETCH(QString, entry);
    QTemporaryDir root;
    const QString disc = root.filePath("disc"), outside = root.filePath("outside");
    // The program outside is real, so a missing started.txt means that the launcher held back, not
    // that there was nothing to run.
    copyMarker(outside);
    QDir().mkpath(disc + "/Games");
    QVERIFY(QFile::link(outside, disc + "/Games/Link"));
    QVERIFY(QFileInfo::exists(disc + "/Games/Link/marker.exe"));
    // Filled in just where the placeholder occurs, since arg() warns without one. A folder
    // /tmp/a/outside gives Z:\tmp\a\outside\marker.exe.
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
    // Return closes the message and leaves the launcher's own window, so the next count of two can
    // only come from a new message.
    QVERIFY(window.windows(1));
    window.keys({"Tab", "Tab", "space"});
    QVERIFY(window.windows(2));
    QVERIFY(!wine::waitForWindow("explorer.exe", QString(), 3));
}

// The same table the rule is tested with natively, as the launcher reads it from Files.txt.
void TestLauncherWine::pathRuleAgreesWithTheDiscTable()
{
    QByteArray filesTxt, expected;
    for (const auto &c : quenlo::testing::kEntryCases) {
        const QString entry = QString::fromUtf16(c.entry);
        const QByteArray bytes = cp1251(entry);
        // An empty result is right for an empty entry; for any other it means that the entry
        // cannot be written in Windows-1251, and the row would test something else.
        QVERIFY2(!bytes.isEmpty() || entry.isEmpty(), c.name);
        filesTxt += record(bytes);
        // An accepted entry is listed with a plus and its components joined by backslashes, a
        // refused one with a minus and its text as it stood.
        expected += c.components ? "+ " + QString::fromUtf16(c.components).toUtf8() + "\n" : "- " + entry.toUtf8() + "\n";
    }
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), filesTxt);
    const wine::Outcome listed = wine::entries(disc.path());
    QVERIFY(listed.finished);
    QCOMPARE(listed.exitCode, 0);
    const QList<QByteArray> got = listed.out.split('\n'), want = expected.split('\n');
    // Both texts are split into lines so that a failure points at one entry. Equal sizes are
    // checked first, which keeps the indexes below in range.
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i)
        QCOMPARE(got[i], want[i]);
}

void TestLauncherWine::readsEveryEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("outline");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("valid");
    for (const auto &c : quenlo::testing::kEncodingCases)
        QTest::newRow(c.name) << view(c.bytes) << view(c.outline) << view(c.encoding) << c.valid;
}

// As the wizard reads them (tests/catalogue), with the encoding named after the entries.
void TestLauncherWine::readsEveryEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, outline);
    QFETCH(QByteArray, encoding);
    QFETCH(bool, valid);
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), bytes);
    const wine::Outcome listed = wine::list(disc.path());
    QVERIFY(listed.finished);
    QByteArray expected = outline;
    if (!encoding.isEmpty())
        expected += "! encoding " + encoding + (valid ? "\n" : ", not valid\n");
    QCOMPARE(listed.out, expected);
    QCOMPARE(listed.exitCode, valid ? 0 : 4);
}

// A catalogue saved as Unicode shows as any other: its Cyrillic program is found and started.
void TestLauncherWine::catalogueInUnicodeShownAndStarted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("Игра\r\n\tИгры\\Игра\\игра.exe\r\n\tNo Serial\r\n");
    QByteArray le("\xFF\xFE");
    for (const QChar c : text)
        le += char(c.unicode() & 0xff), le += char(c.unicode() >> 8);
    QTest::newRow("UTF-8 without a mark") << text.toUtf8();
    QTest::newRow("UTF-16 LE") << le;
}

void TestLauncherWine::catalogueInUnicodeShownAndStarted()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), bytes);
    copyMarker(disc.filePath(QStringLiteral("Игры/Игра")));
    QVERIFY(QFile::rename(disc.filePath(QStringLiteral("Игры/Игра/marker.exe")),
                          disc.filePath(QStringLiteral("Игры/Игра/игра.exe"))));
    wine::Window window(disc.path());
    QVERIFY(window.shown());
    window.keys({"Down"});
    if (QTest::currentDataTag() == QByteArray("UTF-8 without a mark"))
        window.screenshot(QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-catalogue-in-utf8.png"));
    QVERIFY(window.windows(1)); // no message
    window.keys({"Return"});
    QVERIFY(wine::waitForFile(disc.filePath(QStringLiteral("Игры/Игра/started.txt")), 30));
}

void TestLauncherWine::shortcutStartsOnlyWhatIsOnTheDisc_data()
{
    QTest::addColumn<QString>("target"); // %1: the disc, %2: the folder beside it, as Windows paths
    QTest::addColumn<bool>("starts");
    QTest::newRow("program on the disc") << R"(%1\Games\Marker\marker.exe)" << true;
    QTest::newRow("program off the disc") << R"(%2\marker.exe)" << false;
    // From Games, two steps up leave the disc and reach the folder beside it, although the path
    // begins with the disc's own.
    QTest::newRow("through a parent folder") << R"(%1\Games\..\..\outside\marker.exe)" << false;
    QTest::newRow("through a link on the disc") << R"(%1\Games\Link\marker.exe)" << false;
}

void TestLauncherWine::shortcutStartsOnlyWhatIsOnTheDisc()
{
    QFETCH(QString, target);
    QFETCH(bool, starts);
    QTemporaryDir root;
    const QString disc = root.filePath("disc"), outside = root.filePath("outside");
    copyMarker(outside);
    copyMarker(disc + "/Games/Marker");
    QVERIFY(QFile::link(outside, disc + "/Games/Link"));
    // Uses replace() because a row may hold just %2: arg() fills the lowest placeholder present,
    // so the disc's path would land where the outside folder belongs.
    const QString windowsTarget =
        QString(target).replace("%1", wine::windowsPath(disc)).replace("%2", wine::windowsPath(outside));
    // The catalogue entry is the .lnk, which lies on the disc in each row; what varies is where it
    // points.
    QVERIFY(wine::makeShortcut(disc + "/Games/Short/x.lnk", windowsTarget));
    wine::makeDisc(disc, record(R"(Games\Short\x.lnk)"));

    wine::Window window(disc);
    QVERIFY(window.shown());
    window.keys({"Down", "Return"});
    if (starts) {
        // In the target's folder, not the shortcut's.
        QVERIFY(wine::waitForFile(disc + "/Games/Marker/started.txt", 30));
        QVERIFY(!QFileInfo::exists(disc + "/Games/Short/started.txt"));
    } else {
        QVERIFY(window.windows(2)); // the refusal
        window.screenshot(
            QStringLiteral(QUENLO_TEST_OUTPUT "/launcher-shortcut-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
        QTest::qWait(2000); // a program started would have written its file by now
        QVERIFY(!QFileInfo::exists(disc + "/Games/Marker/started.txt"));
    }
    // Holds for both outcomes: the copy outside the disc must not run, even when the start on the
    // disc succeeds.
    QVERIFY(!QFileInfo::exists(outside + "/started.txt"));
}

// A script runs as Windows runs it, in its folder on the disc; one reached through a link off
// the disc is refused, and shortcut types that IShellLinkW cannot read are never followed.
void TestLauncherWine::scriptRunsInItsFolderOnTheDisc_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("starts");
    QTest::newRow("batch file") << R"(Games\Script\run.bat)" << true;
    QTest::newRow("command file") << R"(Games\Script\run.cmd)" << true;
    // The same script exists behind the link, so it could run if the link were followed.
    QTest::newRow("command file through a link") << R"(Games\Link\run.cmd)" << false;
    QTest::newRow("internet shortcut") << R"(Games\Web\x.url)" << false;
}

void TestLauncherWine::scriptRunsInItsFolderOnTheDisc()
{
    QFETCH(QString, entry);
    QFETCH(bool, starts);
    QTemporaryDir root;
    const QString disc = root.filePath("disc"), outside = root.filePath("outside");
    copyMarker(outside);
    copyMarker(disc + "/Games/Script");
    for (const QString &folder : {disc + "/Games/Script", outside}) {
        // The script calls marker.exe by its bare name, which is found when the current folder is
        // the script's own. Started elsewhere it would leave no started.txt in Games/Script.
        writeFile(folder + "/run.bat", "@marker.exe\r\n");
        writeFile(folder + "/run.cmd", "@marker.exe\r\n");
    }
    QVERIFY(QFile::link(outside, disc + "/Games/Link"));
    // The shortcut lies on the disc but names the program outside, so following it would leave a
    // started.txt there.
    writeFile(disc + "/Games/Web/x.url",
              "[InternetShortcut]\r\nURL=file:///" + wine::windowsPath(outside).toUtf8() + "\\marker.exe\r\n");
    wine::makeDisc(disc, record(entry.toLatin1()));

    wine::Window window(disc);
    QVERIFY(window.shown());
    window.keys({"Down", "Return"});
    if (starts) {
        QVERIFY(wine::waitForFile(disc + "/Games/Script/started.txt", 30));
    } else {
        QVERIFY(window.windows(2)); // the refusal
        QTest::qWait(2000);
        QVERIFY(!QFileInfo::exists(disc + "/Games/Script/started.txt"));
    }
    QVERIFY(!QFileInfo::exists(outside + "/started.txt"));
}

// Named like DLLs that the system, wine's forwarders or the launcher itself load by name.
void TestLauncherWine::plantedDllsAreNeverLoaded()
{
    const QStringList planted{"shcore.dll", "version.dll", "uxtheme.dll", "dwmapi.dll", "ole32.dll"};
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), kMarkerRecord);
    copyMarker(disc.filePath("Games/Marker"));
    for (const QString &dll : planted)
        QVERIFY(QFile::copy(wine::helper("markerdll.dll"), disc.filePath(dll)));
    const QString log = disc.filePath("loaddll.log");
    {
        const auto window = wine::Window::withLoaderLog(disc.path(), log);
        QVERIFY(window->shown());
        window->keys({"Down", "Down", "Return"}); // starts the marker: the shell and COM are loaded
        QVERIFY(wine::waitForFile(disc.filePath("Games/Marker/started.txt"), 30));
        window->keys({"alt+F4"}); // Escape never closes it
        QVERIFY(window->exited());
    }
    const QString loaded = QString::fromUtf8(readBytes(log));
    QVERIFY(loaded.contains("Autorun.exe")); // the log is the loader's
    const QString discFolder = wine::windowsPath(disc.path()).replace(u'\\', QStringLiteral("\\\\"));
    for (const QString &dll : planted) {
        QVERIFY2(!QFileInfo::exists(disc.filePath(dll + ".loaded")), qPrintable(dll));
        QVERIFY2(!loaded.contains(discFolder + "\\\\" + dll, Qt::CaseInsensitive), qPrintable(dll));
    }
}

namespace {

// What the launcher's main thread loaded, by the loader's log: the paths in lower case, with
// single backslashes.
QStringList launcherLoads(const QString &logFile)
{
    static const QRegularExpression loaded(R"re(^([0-9a-f]+):trace:loaddll:\w+ Loaded L"([^"]+)")re",
                                           QRegularExpression::MultilineOption);
    QString thread;
    QStringList paths;
    for (auto it = loaded.globalMatch(QString::fromUtf8(readBytes(logFile))); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString path = match.captured(2).toLower().replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        if (thread.isEmpty() && path.endsWith("\\autorun.exe"))
            thread = match.captured(1);
        if (!thread.isEmpty() && match.captured(1) == thread)
            paths << path;
    }
    return paths;
}

bool loadedFrom(const QStringList &paths, const QString &dll)
{
    return std::any_of(paths.begin(), paths.end(), [&](const QString &path) { return path.endsWith(u'\\' + dll); });
}

} // namespace

// The window shows without the shell; the first program that needs it loads it, from System32.
void TestLauncherWine::shellLoadedWhenFirstNeeded()
{
    QTemporaryDir disc;
    copyMarker(disc.filePath("Games/Script"));
    writeFile(disc.filePath("Games/Script/run.bat"), "@marker.exe\r\n");
    wine::makeDisc(disc.path(), record(R"(Games\Script\run.bat)"));
    const QString log = disc.filePath("loaddll.log");
    const auto window = wine::Window::withLoaderLog(disc.path(), log);
    QVERIFY(window->shown());
    QTest::qWait(1000); // the tree's icons and the rest of what follows the first paint
    const QStringList shown = launcherLoads(log);
    QVERIFY2(loadedFrom(shown, "comctl32.dll"), qPrintable(shown.join(' '))); // the launcher's own loads
    for (const char *dll : {"shell32.dll", "shlwapi.dll", "shcore.dll"})
        QVERIFY2(!loadedFrom(shown, dll), dll);

    window->keys({"Down", "Return"});
    QVERIFY(wine::waitForFile(disc.filePath("Games/Script/started.txt"), 30));
    QVERIFY(launcherLoads(log).contains(R"(c:\windows\system32\shell32.dll)"));
}

// The benchmark's mode: the window ends by itself once every item is in, however the fill goes.
void TestLauncherWine::filledModeEndsOnceTheTreeIsFull_data()
{
    QTest::addColumn<std::optional<QByteArray>>("filesTxt");
    QByteArray many;
    for (int i = 0; i < 5000; ++i) // past the first fill: the rest follows after the window shows
        many += "P" + QByteArray::number(i) + "\r\n\tGames\\P" + QByteArray::number(i) + "\\p.exe\r\n\tNo Serial\r\n";
    QTest::newRow("two categories") << std::optional<QByteArray>(record(R"(Games\A\a.exe)") + kMarkerRecord);
    QTest::newRow("5,000 in one") << std::optional<QByteArray>(many);
    QTest::newRow("empty catalogue") << std::optional<QByteArray>(QByteArray());
    QTest::newRow("no catalogue") << std::optional<QByteArray>();
}

void TestLauncherWine::filledModeEndsOnceTheTreeIsFull()
{
    QFETCH(std::optional<QByteArray>, filesTxt);
    QTemporaryDir disc;
    wine::makeDisc(disc.path(), filesTxt);
    const wine::Outcome outcome = wine::run(disc.filePath("Autorun.exe"), {"--filled"}, 60);
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.exitCode, 0);
}

// A core application is enough for the waits, as the windows belong to the wine processes.
QTEST_GUILESS_MAIN(TestLauncherWine)
#include "tst_launcher_wine.moc"
