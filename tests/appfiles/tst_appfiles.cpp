// The files beside the executable: "list" and "Size", byte for byte.
#include "appfiles/appfiles.h"
#include "base/appdir.h"
#include "base/error.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using namespace quenlo;
using namespace quenlo::testing;

// Checks how the category list and the disc capacity are read, written and merged, and in which
// folder they live. Every test gets an empty temporary folder as AppDir, and setting AppDir also
// decides where the files are kept: in that folder if it can be written, otherwise in the user's
// own folder. That decision then stands, so the order matters: making AppDir read-only after
// init() tests a refused write, while setting AppDir again afterwards tests the user's copies. The
// tests compare raw bytes, so line ends and the code page count as well.
class TestAppFiles : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Assigning a new folder deletes the one of the previous test, which cleanup() has made
        // writable for that.
        m_folder = std::make_unique<QTemporaryDir>();
        setAppDirForTesting(m_folder->path());
    }
    void cleanup()
    {
        // However the test ended, so its folder can be removed.
        makeWritable(folder());
        // Some tests point this at a temporary folder that is gone by now; a later test must not
        // inherit it.
        qunsetenv("XDG_CONFIG_HOME");
        setAppDirForTesting(QString());
    }

    void splitList_data();
    void splitList();
    void listRoundTripsBytes();
    void mergeList_data();
    void mergeList();
    void twoWindowsKeepEachOthersCategories();
    void missingListNamesPathAndReason();
    void readOnlyAppDirRefusesList();
    void sizeLine_data();
    void sizeLine();
    void sizeFileBytes_data();
    void sizeFileBytes();
    void sizeReadOnly();
    void sizeInReadOnlyAppDir();
    void sizeMissing();
    void sizeRefusesWhatTheCodePageCannotHold();

    void userFilesDirFor_data();
    void userFilesDirFor();
    void writableAppDirKeepsBothFiles();
    void unwritableAppDirUsesUserCopies();
    void userCopyMissingFallsBackToAppDir();
    void missingEverywhereNamesAppDir();
    void userFolderThatCannotBeMade();
    void placeDecidedOnceAtStart();

private:
    // Makes AppDir read-only and decides again, with the user's folder inside `home`.
    bool startWithReadOnlyAppDir(const QString &home);
    QString folder() const { return m_folder->path(); }
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestAppFiles::splitList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("crlf without final end") << QByteArray("Games\r\nTools") << QStringList{"Games", "Tools"};
    QTest::newRow("crlf with final end") << QByteArray("Games\r\nTools\r\n") << QStringList{"Games", "Tools"};
    QTest::newRow("lf only") << QByteArray("Games\nTools\n") << QStringList{"Games", "Tools"};
    QTest::newRow("cr only") << QByteArray("Games\rTools\r") << QStringList{"Games", "Tools"};
    // LF followed by CR is two line ends, not one: the first closes "Games", the second closes an
    // empty item.
    QTest::newRow("lf cr gives an empty item") << QByteArray("Games\n\rTools") << QStringList{"Games", "", "Tools"};
    QTest::newRow("empty line") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    // QByteArrayLiteral keeps the bytes after the NUL; the plain constructor would stop there, and
    // the row would not test it. The reader stops at the NUL, so "ols" and the whole "More" line
    // are dropped.
    QTest::newRow("nul ends the text") << QByteArrayLiteral("Games\r\nTo\0ols\r\nMore") << QStringList{"Games", "To"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // One line end makes one empty item, while a file of no bytes makes none.
    QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("duplicates stay") << QByteArray("a\r\na\r\n") << QStringList{"a", "a"};
    QTest::newRow("blanks stay") << QByteArray(" a \t\r\n") << QStringList{" a \t"};
    // One byte stands for one Cyrillic letter; read as UTF-8 these four bytes would not give the
    // word.
    QTest::newRow("code page") << QByteArray("\xc8\xe3\xf0\xfb\r\n") << QStringList{"Игры"};
}

void TestAppFiles::splitList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, items);
    writeBytes(appfiles::listPath(), bytes);
    QCOMPARE(appfiles::LoadList(), items);
}

void TestAppFiles::listRoundTripsBytes()
{
    // Byte \x98 has no letter in Windows-1251, yet it must survive loading and saving, as must the
    // empty line.
    const QByteArray bytes("Games\r\n\x98\xc8\r\n\r\nTools\r\n");
    writeBytes(appfiles::listPath(), bytes);
    appfiles::SaveList(appfiles::LoadList());
    QCOMPARE(readBytes(appfiles::listPath()), bytes);

    // An empty list becomes a file of no bytes, not a lone line end, which would load as one empty
    // item.
    appfiles::SaveList({});
    QCOMPARE(readBytes(appfiles::listPath()), QByteArray());
    writeBytes(appfiles::listPath(), "a\r\nb");
    // Saving ends the last item too, so a file without a final line end grows by two bytes.
    appfiles::SaveList(appfiles::LoadList());
    QCOMPARE(readBytes(appfiles::listPath()), QByteArray("a\r\nb\r\n"));
}

void TestAppFiles::mergeList_data()
{
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QStringList>("mine");
    QTest::addColumn<QStringList>("saved");
    // "Tools" is on disk but was not there at loading, so another window added it: it stays.
    // "Office" is new in this window and goes after what the disk holds.
    QTest::newRow("the other window's new one stays")
        << QStringList{"Games", "Tools"} << QStringList{"Games"} << QStringList{"Games", "Office"}
        << QStringList{"Games", "Tools", "Office"};
    // The spelling already on disk wins: "office" stays and "Office" is not appended.
    QTest::newRow("added in both, letter case aside: once")
        << QStringList{"Games", "office"} << QStringList{"Games"} << QStringList{"Games", "Office"}
        << QStringList{"Games", "office"};
    // "Tools" was loaded but is gone from this window's list, so it is taken out of the file.
    QTest::newRow("removed here stays removed") << QStringList{"Games", "Tools"} << QStringList{"Games", "Tools"}
                                                << QStringList{"Games"} << QStringList{"Games"};
    // "Tools" was loaded and is still in this window's list, but the disk no longer has it: the
    // other window removed it. Only "Office", which was not loaded, counts as new.
    QTest::newRow("removed there is not brought back")
        << QStringList{"Games"} << QStringList{"Games", "Tools"} << QStringList{"Games", "Tools", "Office"}
        << QStringList{"Games", "Office"};
    // With nothing changed on either side the repeated "A" and the empty item must come through; a
    // merge that treated the lists as sets would lose one.
    QTest::newRow("duplicates of the file stay") << QStringList{"A", "A", ""} << QStringList{"A", "A", ""}
                                                 << QStringList{"A", "A", ""} << QStringList{"A", "A", ""};
}

void TestAppFiles::mergeList()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, mine);
    QFETCH(QStringList, saved);
    QCOMPARE(appfiles::mergeList(onDisk, loaded, mine), saved);
}

void TestAppFiles::twoWindowsKeepEachOthersCategories()
{
    writeBytes(appfiles::listPath(), "Games\r\n");
    const QStringList first = appfiles::LoadList();
    const QStringList second = appfiles::LoadList();
    // The second window saves first, so what the first one loaded is now out of date: it knows
    // nothing of "Tools".
    appfiles::SaveListMerged(second, second + QStringList{"Tools"});
    // The merged list is also returned, so the caller learns of the other window's "Tools" without
    // reading the file again.
    QCOMPARE(appfiles::SaveListMerged(first, first + QStringList{"Office"}), (QStringList{"Games", "Tools", "Office"}));
    QCOMPARE(readBytes(appfiles::listPath()), QByteArray("Games\r\nTools\r\nOffice\r\n"));
    // A first run, with no list yet, saves its own.
    QVERIFY(QFile::remove(appfiles::listPath()));
    // Here a missing file counts as an empty list, although LoadList raises an error for it.
    appfiles::SaveListMerged({}, {"Games"});
    QCOMPARE(readBytes(appfiles::listPath()), QByteArray("Games\r\n"));
}

void TestAppFiles::missingListNamesPathAndReason()
{
    try {
        appfiles::LoadList();
        QFAIL("no error");
    } catch (const RuntimeError &e) {
        // The two-argument arg() fills both places in one pass, so a percent sign in the path
        // cannot be taken for a placeholder.
        QCOMPARE(e.message(), QStringLiteral("Cannot open file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(folder() + "/list"), systemErrorText(ENOENT)));
    }
}

void TestAppFiles::readOnlyAppDirRefusesList()
{
    writeBytes(appfiles::listPath(), "old\r\n");
    // init() decided on AppDir while it could still be written, and it is not set again here.
    // SaveList therefore still aims at AppDir and is refused, instead of turning to the user's
    // folder.
    if (!makeReadOnly(folder()))
        QSKIP("cannot make a folder read-only here");
    // Stays empty if nothing is raised, and the check on its beginning then fails.
    QString message;
    try {
        appfiles::SaveList({"new"});
    } catch (const RuntimeError &e) {
        message = e.message();
    }
    makeWritable(folder());
    QVERIFY2(message.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(folder() + "/list")),
             qPrintable(message));
    QCOMPARE(readBytes(appfiles::listPath()), QByteArray("old\r\n"));
}

void TestAppFiles::sizeLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    QTest::newRow("crlf") << QByteArray("700\r\n") << "700";
    QTest::newRow("no line end") << QByteArray("650") << "650";
    // A CR is dropped wherever it stands and does not end the line, so "650" and "x" join. The
    // list reader, by contrast, takes a lone CR as a line end.
    QTest::newRow("lone cr dropped") << QByteArray("650\rx\r\n") << "650x";
    QTest::newRow("lf ends") << QByteArray("12\n34") << "12";
    QTest::newRow("only first line") << QByteArray("1\r\n2\r\n") << "1";
    // The literal is split because "\x1a0" would be read as one longer hex escape. Ctrl-Z ends the
    // text, so the "0" after it is not read.
    QTest::newRow("ctrl-z ends") << QByteArray("70\x1a"
                                               "0\r\n")
                                 << "70";
    QTest::newRow("empty file") << QByteArray() << "";
    // An empty first line and an empty file give the same empty text; only a missing file is an
    // error.
    QTest::newRow("empty line") << QByteArray("\r\n700") << "";
    QTest::newRow("long line") << QByteArray("123456789\r\n") << "123456789";
    // Both CRs are dropped and the LF ends the line.
    QTest::newRow("cr cr lf") << QByteArray("7\r\r\n") << "7";
}

void TestAppFiles::sizeLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    writeBytes(appfiles::sizePath(), bytes);
    QCOMPARE(appfiles::ReadSizeFile(), line);
}

void TestAppFiles::sizeFileBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("700") << "700" << QByteArray("700\r\n");
    QTest::newRow("empty") << "" << QByteArray("\r\n");
    // The text is written as it stands; whether it is a number is not checked at this level.
    QTest::newRow("not a number") << "abc" << QByteArray("abc\r\n");
}

void TestAppFiles::sizeFileBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // The earlier content is longer than what follows, so a write that did not cut the file would
    // leave its tail behind.
    writeBytes(appfiles::sizePath(), "a much longer earlier content\r\n");
    appfiles::WriteSizeFile(text);
    QCOMPARE(readBytes(appfiles::sizePath()), bytes);
}

void TestAppFiles::sizeReadOnly()
{
    writeBytes(appfiles::sizePath(), "650\r\n");
    // The folder stays writable and only the file is protected, so a save that put a new file in
    // its place would get through; it must be refused.
    QFile::setPermissions(appfiles::sizePath(), QFile::ReadOwner);
    try {
        appfiles::WriteSizeFile("700");
        QFAIL("no error");
    } catch (const RuntimeError &e) {
        // Errors about Size give the short text without a path, unlike those about the list.
        QCOMPARE(e.message(), QStringLiteral("File access denied"));
    }
    QCOMPARE(readBytes(appfiles::sizePath()), QByteArray("650\r\n"));
}

void TestAppFiles::sizeInReadOnlyAppDir()
{
    writeBytes(appfiles::sizePath(), "650\r\n");
    // As with the list, AppDir was chosen in init() while writable, so the write goes there and
    // fails.
    if (!makeReadOnly(folder()))
        QSKIP("cannot make a folder read-only here");
    QString message;
    try {
        appfiles::WriteSizeFile("700");
    } catch (const RuntimeError &e) {
        message = e.message();
    }
    makeWritable(folder());
    QCOMPARE(message, QStringLiteral("File access denied"));
    QCOMPARE(readBytes(appfiles::sizePath()), QByteArray("650\r\n"));
}

void TestAppFiles::sizeMissing()
{
    try {
        appfiles::ReadSizeFile();
        QFAIL("no error");
    } catch (const RuntimeError &e) {
        QCOMPARE(e.message(), QStringLiteral("File not found"));
    }
}

void TestAppFiles::sizeRefusesWhatTheCodePageCannotHold()
{
    writeBytes(appfiles::sizePath(), "650\r\n");
    QVERIFY_THROWS_EXCEPTION(RuntimeError, appfiles::WriteSizeFile(QString::fromUtf8("七")));
    // The old capacity must survive, so the text has to be converted before the file is emptied.
    QCOMPARE(readBytes(appfiles::sizePath()), QByteArray("650\r\n"));
}

void TestAppFiles::userFilesDirFor_data()
{
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("dir");
    QTest::newRow("unset") << ""
                           << "/home/u/.config/quenlo/";
    QTest::newRow("absolute") << "/cfg"
                              << "/cfg/quenlo/";
    // The slash at the end is not doubled.
    QTest::newRow("absolute with slash") << "/cfg/"
                                         << "/cfg/quenlo/";
    // A relative path gives the same result as no setting, so the folder cannot depend on where
    // the program was started.
    QTest::newRow("relative is ignored") << "cfg"
                                         << "/home/u/.config/quenlo/";
}

void TestAppFiles::userFilesDirFor()
{
    QFETCH(QString, xdg);
    QFETCH(QString, dir);
    // The namespace is needed: inside the class the plain name finds this test slot, which hides
    // the function under test.
    QCOMPARE(quenlo::userFilesDirFor(xdg, "/home/u"), dir);
}

namespace {

// The text of the RuntimeError that `action` raises; empty when it raises none.
QString errorOf(const std::function<void()> &action)
{
    try {
        // Only RuntimeError is turned into text; an exception of another type passes on to the
        // caller.
        action();
    } catch (const RuntimeError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

bool TestAppFiles::startWithReadOnlyAppDir(const QString &home)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
    // QSKIP would leave only this helper and not the test, so the failure is returned and the
    // caller does the skipping.
    if (!makeReadOnly(folder()))
        return false;
    // Setting the same folder again is what renews the decision. It has to come last, once the
    // user's folder is named and AppDir can no longer be written.
    setAppDirForTesting(folder());
    return true;
}

void TestAppFiles::writableAppDirKeepsBothFiles()
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    // Decides again with a usable configuration home on offer: a writable AppDir must still win.
    setAppDirForTesting(folder());
    appfiles::SaveList({"Games"});
    appfiles::WriteSizeFile("700");
    // Empty means that no user folder is in use.
    QCOMPARE(userFilesDir(), QString());
    QCOMPARE(readBytes(folder() + "/list"), QByteArray("Games\r\n"));
    QCOMPARE(readBytes(folder() + "/Size"), QByteArray("700\r\n"));
    // Folders and hidden entries are listed too, so even an empty "quenlo" folder would fail this.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestAppFiles::unwritableAppDirUsesUserCopies()
{
    QTemporaryDir home;
    // AppDir must be filled before it is made read-only.
    writeBytes(folder() + "/list", "Installed\r\n");
    writeBytes(folder() + "/Size", "650\r\n");
    if (!startWithReadOnlyAppDir(home.path()))
        QSKIP("cannot make a folder read-only here");
    const QString user = home.path() + "/quenlo/";
    QCOMPARE(userFilesDir(), user);
    appfiles::SaveList({"Games", "Tools"});
    appfiles::WriteSizeFile("700");
    // Both places now hold a list and a Size; the user's copies must be the ones read.
    QCOMPARE(appfiles::LoadList(), (QStringList{"Games", "Tools"}));
    QCOMPARE(appfiles::ReadSizeFile(), QStringLiteral("700"));
    QCOMPARE(readBytes(user + "list"), QByteArray("Games\r\nTools\r\n"));
    QCOMPARE(readBytes(user + "Size"), QByteArray("700\r\n"));
    // Masks out the read rights of group and others and expects none left: the folder is private
    // to its user.
    QCOMPARE(QFileInfo(user).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(readBytes(folder() + "/list"), QByteArray("Installed\r\n"));
    QCOMPARE(readBytes(folder() + "/Size"), QByteArray("650\r\n"));
}

void TestAppFiles::userCopyMissingFallsBackToAppDir()
{
    QTemporaryDir home;
    writeBytes(folder() + "/list", "Installed\r\n");
    writeBytes(folder() + "/Size", "650\r\n");
    if (!startWithReadOnlyAppDir(home.path()))
        QSKIP("cannot make a folder read-only here");
    QCOMPARE(appfiles::LoadList(), QStringList{"Installed"});
    QCOMPARE(appfiles::ReadSizeFile(), QStringLiteral("650"));
    // Reading alone must not create the user's folder; it is made when something is saved.
    QVERIFY(!QFileInfo::exists(home.path() + "/quenlo"));
}

void TestAppFiles::missingEverywhereNamesAppDir()
{
    QTemporaryDir home;
    if (!startWithReadOnlyAppDir(home.path()))
        QSKIP("cannot make a folder read-only here");
    // With no copy in either place the message names the path in AppDir, not the one in the user's
    // folder.
    QCOMPARE(errorOf([] { appfiles::LoadList(); }),
             QStringLiteral("Cannot open file \"%1\". %2")
                 .arg(QDir::toNativeSeparators(folder() + "/list"), systemErrorText(ENOENT)));
    QCOMPARE(errorOf([] { appfiles::ReadSizeFile(); }), QStringLiteral("File not found"));
}

void TestAppFiles::userFolderThatCannotBeMade()
{
    // The configuration home is a file, so the user's folder cannot be made below it.
    QTemporaryDir scratch;
    const QString home = scratch.path() + "/config";
    writeBytes(home, "not a folder");
    if (!startWithReadOnlyAppDir(home))
        QSKIP("cannot make a folder read-only here");
    // ENOTDIR is the system's answer when a part of the path, here "config", is a file. The list's
    // message carries path and reason, while Size has only its short text for the same failure.
    QCOMPARE(errorOf([] { appfiles::SaveList({"Games"}); }),
             QStringLiteral("Cannot create file \"%1\". %2").arg(home + "/quenlo/list", systemErrorText(ENOTDIR)));
    QCOMPARE(errorOf([] { appfiles::WriteSizeFile("700"); }), QStringLiteral("Invalid filename"));
    QCOMPARE(readBytes(home), QByteArray("not a folder"));
}

void TestAppFiles::placeDecidedOnceAtStart()
{
    // Read-only at start, writable later: the user's copies stay the place for the whole run.
    QTemporaryDir home;
    if (!startWithReadOnlyAppDir(home.path()))
        QSKIP("cannot make a folder read-only here");
    // AppDir is not set again after this, so the decision made while it was read-only remains in
    // force.
    makeWritable(folder());
    appfiles::SaveList({"Games"});
    QCOMPARE(readBytes(home.path() + "/quenlo/list"), QByteArray("Games\r\n"));
    // Saving to AppDir as well would leave two lists that could drift apart.
    QVERIFY(!QFileInfo::exists(folder() + "/list"));
}

// No widgets are used, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestAppFiles)
#include "tst_appfiles.moc"
