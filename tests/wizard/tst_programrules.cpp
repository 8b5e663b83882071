// Where Add copies a program and what its catalogue record says, without a window.
#include "testsupport.h"
#include "wizard/rules/programrules.h"
#include "wizard/rules/sourcenames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo;

// Checks the rules that turn the page's fields into a folder name, a copy source and destination,
// a catalogue entry and a verdict on names. Qt Test pairs each slot with the one of the same name
// ending in _data: that one fills a table, and the test then runs once per row, fetching its
// columns by name. The first five tests work on such tables of strings; the last two have no table
// and build real folders, because their outcome depends on what already lies on the disk. The
// slots share no state, so each can run alone.
class TestProgramRules : public QObject {
    Q_OBJECT
private slots:
    void programFolderNameWindows_data();
    void programFolderNameWindows();
    void programFolderNameNative_data();
    void programFolderNameNative();
    void copyAndEntry_data();
    void copyAndEntry();
    void spelledAsOnDisk_data();
    void spelledAsOnDisk();
    void namesTheDiscCannotHold_data();
    void namesTheDiscCannotHold();
    void namesAlreadyThereInOtherCase();
    void decomposedTwinsAreOneName();
};

// The expected name is the last folder before the file, cut where a lower-case ".exe" begins, and
// empty when the path names no folder.
void TestProgramRules::programFolderNameWindows_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("file in folder") << R"(C:\Games\Editor\editor.exe)"
                                    << "Editor";
    // What follows the last separator counts as the file, even when it is empty, so "Editor" is
    // still the folder here and not the file.
    QTest::newRow("trailing backslash") << R"(C:\Games\Editor\)"
                                        << "Editor";
    // The cut is case-sensitive: "Old.EXE" keeps its ending, while the next row loses everything
    // from ".exe" on, so "Setup.exe files" becomes "Setup".
    QTest::newRow("upper-case EXE folder") << R"(C:\Games\Old.EXE\a.exe)"
                                           << "Old.EXE";
    QTest::newRow(".exe inside a folder name") << R"(C:\Games\Setup.exe files\a.exe)"
                                               << "Setup";
    QTest::newRow("network path") << R"(\\server\share\Tools\a.exe)"
                                  << "Tools";
    // A drive is not a folder name. Neither "C:" before a backslash nor "D:" directly before the
    // file may come back as the program's folder.
    QTest::newRow("drive root") << R"(C:\editor.exe)"
                                << "";
    QTest::newRow("drive relative") << "D:editor.exe"
                                    << "";
    QTest::newRow("bare name") << "editor.exe"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
}

// The style is passed explicitly, so backslash paths are split the same way on whichever platform
// runs the test. The native table below covers the call without a style.
void TestProgramRules::programFolderNameWindows()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(ProgramFolderName(path, PathStyle::Windows), name);
}

// Forward slashes are expected to work on both platforms. Backslash rows differ, because on
// Windows a backslash separates folders and elsewhere it is an ordinary character of a name.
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
#ifdef Q_OS_WIN
    // Typed paths come with backslashes even though the rows above use "/", so the native style on
    // Windows has to split at both.
    QTest::newRow("typed") << R"(C:\Games\Editor\editor.exe)"
                           << "Editor";
    QTest::newRow("typed folder") << R"(C:\Games\Editor\)"
                                  << "Editor";
    QTest::newRow("typed, in a drive's root") << R"(C:\editor.exe)"
                                              << "";
#else
    // Splitting at the backslash here would give "b" and point the copy at a folder that does not
    // exist; the folder is really called "a\b".
    QTest::newRow("backslash is part of a name") << R"(/g/a\b/x.exe)"
                                                 << R"(a\b)";
#endif
}

void TestProgramRules::programFolderNameNative()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(ProgramFolderName(path), name);
}

// Each row gives the fields as typed and the three results that must agree: what is copied, where
// it goes, and the record that later leads back to it. The destination is joined with "/" and the
// record with "\", but both are built from the same category and folder.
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
    // In single-file mode the source is the file itself, and the typed name replaces the source
    // folder's name: "My Editor" appears in both the destination and the entry. In the row above,
    // the folder "Editor" is used instead.
    QTest::newRow("single file") << true << "/c/Games/Editor/editor.exe"
                                 << "My Editor"
                                 << "Games"
                                 << "/c/Games/Editor/editor.exe"
                                 << "/t/Games/My Editor/editor.exe"
                                 << R"(Games\My Editor\editor.exe)";
    // The category's letter case is left alone at this step. Matching it to a folder that already
    // exists is the job of spellingAmong, tested further down.
    QTest::newRow("category as typed") << false << "/c/Editor/e.exe"
                                       << "E"
                                       << "games"
                                       << "/c/Editor"
                                       << "/t/games/Editor"
                                       << R"(games\Editor\e.exe)";
    // Empty parts keep their separators. Folder and file are both empty, so the entry is "Games" +
    // "\" + "" + "\" + "", which ends in two backslashes, and the destination ends in "/".
    QTest::newRow("empty file field") << false << ""
                                      << "X"
                                      << "Games"
                                      << ""
                                      << "/t/Games/"
                                      << R"(Games\\)";
    // The trailing slash is dropped from the source but leaves the file part empty, so the entry
    // ends in "\" after the folder.
    QTest::newRow("folder path") << false << "/c/Games/Editor/"
                                 << "Editor"
                                 << "Games"
                                 << "/c/Games/Editor"
                                 << "/t/Games/Editor"
                                 << R"(Games\Editor\)";
    // With no category the separator after it stays: "/t" + "/" + "" + "/" + "Editor" gives the
    // double slash, and the entry starts with a backslash.
    QTest::newRow("empty category") << false << "/c/Editor/editor.exe"
                                    << "Editor"
                                    << ""
                                    << "/c/Editor"
                                    << "/t//Editor"
                                    << R"(\Editor\editor.exe)";
    // Only the destination and the entry use the name cut at ".exe". The source must keep the full
    // "Setup.exe files", or the copy would look for a folder that is not there.
    QTest::newRow("setup.exe files") << false << "/c/Setup.exe files/a.exe"
                                     << "S"
                                     << "Tools"
                                     << "/c/Setup.exe files"
                                     << "/t/Tools/Setup"
                                     << R"(Tools\Setup\a.exe)";
#ifdef Q_OS_WIN
    // Typed with "\": the same copy and record as the file dialog's "/" gives.
    QTest::newRow("typed, many files") << false << R"(C:\Games\Editor\editor.exe)"
                                       << "Editor"
                                       << "Games"
                                       << R"(C:\Games\Editor)"
                                       << "/t/Games/Editor"
                                       << R"(Games\Editor\editor.exe)";
    QTest::newRow("typed, single file") << true << R"(C:\Games\Editor\editor.exe)"
                                        << "My Editor"
                                        << "Games"
                                        << R"(C:\Games\Editor\editor.exe)"
                                        << "/t/Games/My Editor/editor.exe"
                                        << R"(Games\My Editor\editor.exe)";
#endif
}

// The expected values are not fetched: QTEST compares a result directly with the named column of
// the current row, so the names given to it must match those in the table.
void TestProgramRules::copyAndEntry()
{
    QFETCH(bool, single);
    QFETCH(QString, fileDir);
    QFETCH(QString, name);
    QFETCH(QString, category);
    // Aggregate initialisation goes by position, so the order here is target folder, file field,
    // name, category, mode. Reordering the members of ProgramInput could swap the strings without
    // a compile error.
    const ProgramInput input{"/t", fileDir, name, category, single, {}};
    const ProgramCopy copy = programCopy(input);
    QTEST(copy.source, "source");
    QTEST(copy.destination, "destination");
    QTEST(pathEntry(input), "entry");
}

// An exact match wins, then the first name equal apart from letter case or Unicode composition,
// and otherwise the typed text comes back unchanged.
void TestProgramRules::spelledAsOnDisk_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("spelt");
    QTest::newRow("same") << QStringList{"Games"} << "Games"
                          << "Games";
    QTest::newRow("upper case typed") << QStringList{"Tools", "Games"} << "GAMES"
                                      << "Games";
    // Case folding has to reach beyond ASCII, since category names may be Cyrillic.
    QTest::newRow("Cyrillic") << QStringList{"Игры"} << "ИГРЫ"
                              << "Игры";
    // The exact spelling stands last in the list on purpose: a search that stopped at the first
    // caseless match would return "games".
    QTest::newRow("exact one first") << QStringList{"games", "GAMES", "Games"} << "Games"
                                     << "Games";
    QTest::newRow("first of several") << QStringList{"games", "GAMES"} << "Games"
                                      << "games";
    QTest::newRow("new") << QStringList{"Tools"} << "Games"
                         << "Games";
    QTest::newRow("nothing there") << QStringList{} << "Games"
                                   << "Games";
    // "Йогурт" as a Mac writes it: "Й" as "И" + U+0306.
    const QString nfd = QStringLiteral("Йогурт").normalized(QString::NormalizationForm_D);
    // The result must be the decomposed string from the disk, not the typed one. They look alike,
    // but QCOMPARE tells them apart because their code units differ.
    QTest::newRow("decomposed on disk") << QStringList{nfd} << QStringLiteral("Йогурт") << nfd;
    QTest::newRow("decomposed and other case") << QStringList{nfd} << QStringLiteral("ЙОГУРТ") << nfd;
}

void TestProgramRules::spelledAsOnDisk()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, typed);
    QFETCH(QString, spelt);
    QCOMPARE(spellingAmong(existing, typed), spelt);
}

// Each refused row names the field to blame and a word of the rule it breaks, so a right verdict
// for the wrong reason still fails. The field names are the labels the user sees.
void TestProgramRules::namesTheDiscCannotHold_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("fileDir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("field"); // empty: the disc holds the entry
    QTest::addColumn<QString>("rule");  // a word of it
    const QString exe = "/src/Editor/editor.exe";
    QTest::newRow("plain") << false << exe << "Editor"
                           << "Games"
                           << ""
                           << "";
    QTest::newRow("no category, no file") << false << ""
                                          << "X"
                                          << ""
                                          << ""
                                          << "";
    QTest::newRow("category CON") << false << exe << "Editor"
                                  << "CON"
                                  << "Категория"
                                  << "устройства";
    // A device name stays reserved on Windows in lower case and with an extension, so "con.txt" is
    // refused just like "CON".
    QTest::newRow("category con.txt") << false << exe << "Editor"
                                      << "con.txt"
                                      << "Категория"
                                      << "устройства";
    QTest::newRow("category A|B") << false << exe << "Editor"
                                  << "A|B"
                                  << "Категория"
                                  << "не допускает";
    // Windows commonly strips a final dot or space from a name, so the folder made would not match
    // the recorded one.
    QTest::newRow("category Tools.") << false << exe << "Editor"
                                     << "Tools."
                                     << "Категория"
                                     << "в конце";
    QTest::newRow("category ending in a space") << false << exe << "Editor"
                                                << "Tools "
                                                << "Категория"
                                                << "в конце";
    // The whole entry would take 104 + 1 + 6 + 1 + 10 = 122 characters. The blame is expected on
    // the category, not on the program's folder as in the row "entry of 121".
    QTest::newRow("category too long") << false << exe << "Editor" << QString(104, u'к') << "Категория"
                                       << "длиннее";
    QTest::newRow("name with a quote, single file") << true << exe << "My \"best\""
                                                    << "Games"
                                                    << "Название программы"
                                                    << "не допускает";
    QTest::newRow("name ending in a dot, single file") << true << exe << "Editor."
                                                       << "Games"
                                                       << "Название программы"
                                                       << "в конце";
    // The same name is refused one row above. Here the destination takes its folder from the path,
    // so the typed name never becomes part of a path and its final dot does no harm.
    QTest::newRow("name ignored in many-files mode") << false << exe << "Editor."
                                                     << "Games"
                                                     << ""
                                                     << "";
    QTest::newRow("program folder NUL") << false << "/src/NUL/x.exe"
                                        << "X"
                                        << "Games"
                                        << "Директория программы"
                                        << "устройства";
    // An empty category does not end the check: the folder "a<b" is still examined.
    QTest::newRow("program folder, no category") << false << "/src/a<b/x.exe"
                                                 << "X"
                                                 << ""
                                                 << "Директория программы"
                                                 << "не допускает";
    // The file name is checked too, because it closes the entry. It comes from the same field as
    // the folder, so that field is blamed.
    QTest::newRow("file name aux.exe") << false << "/src/Editor/aux.exe"
                                       << "X"
                                       << "Games"
                                       << "Директория программы"
                                       << "устройства";
    // Category, name and file with two separators make 5 + 1 + 54 + 1 + 60 = 121, one over the
    // limit. The next row has one "n" less and fits at exactly 120.
    QTest::newRow("entry of 121") << true << "/src/" + QString(60, u'f') << QString(54, u'n') << "Games"
                                  << "Директория программы"
                                  << "120";
    QTest::newRow("entry of 120") << true << "/src/" + QString(60, u'f') << QString(53, u'n') << "Games"
                                  << ""
                                  << "";
}

void TestProgramRules::namesTheDiscCannotHold()
{
    QFETCH(bool, single);
    QFETCH(QString, fileDir);
    QFETCH(QString, name);
    QFETCH(QString, category);
    QFETCH(QString, field);
    QFETCH(QString, rule);
    const NameProblem problem = discNameProblem({"/t", fileDir, name, category, single, {}});
    QCOMPARE(problem.field, field);
    // For accepted rows the expected word is empty and contains() is then true, so those rows are
    // decided by the field comparison alone.
    QVERIFY2(problem.rule.contains(rule), qPrintable(problem.rule));
}

// Copied into a program folder that is already there, "readme.txt" would land beside "README.TXT".
void TestProgramRules::namesAlreadyThereInOtherCase()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("src/Editor"), destination = dir.filePath("Disc/Games/Editor");
    for (const char *name : {"readme.txt", "same.txt", "data/Level1.dat", "new.txt"})
        testing::makeFile(source + u'/' + name, QByteArray("new"));
    // "same.txt" is spelled alike on both sides and must not count, since the copy meets it under
    // the same name. "other.txt" has no counterpart in the source and must not count either.
    for (const char *name : {"README.TXT", "same.txt", "Data/level1.dat", "other.txt"})
        testing::makeFile(destination + u'/' + name, QByteArray("old"));
    // 12 is the length of "Games\Editor", which precedes each name in the entry, and 10 caps how
    // many offences are listed. The empty argument is the progress callback.
    const SourceNames found = offendingSourceNames(source, 12, 10, {}, destination);
    const QString text = found.offences.join(u'\n');
#ifdef Q_OS_WIN
    // There "data" opens the destination's "Data", so the file inside meets its twin as well.
    QCOMPARE(found.count, 3);
    QVERIFY2(text.contains("data/Level1.dat — на диске уже есть «level1.dat»"), qPrintable(text));
#else
    // Where letter case matters, the destination has no folder "data", so nothing inside it can
    // clash: only "readme.txt" and the folder itself are reported.
    QCOMPARE(found.count, 2);
#endif
    QVERIFY2(text.contains("readme.txt — на диске уже есть «README.TXT»"), qPrintable(text));
    QVERIFY2(text.contains("data — на диске уже есть «Data»"), qPrintable(text));
    // The same source gives no offence against a destination that does not exist yet, nor without
    // one. The clashes above therefore come from the destination, not from the source's own names.
    QCOMPARE(offendingSourceNames(source, 12, 10, {}, dir.filePath("Disc/Games/New")).count, 0);
    QCOMPARE(offendingSourceNames(source, 12, 10, {}).count, 0);
}

// A name beside its decomposed twin is one name on the disc, like a.txt beside A.TXT.
void TestProgramRules::decomposedTwinsAreOneName()
{
    const QString nfc = QStringLiteral("йогурт.txt");
    const QString nfd = nfc.normalized(QString::NormalizationForm_D);
    QTemporaryDir dir;
    const QString source = dir.filePath("src/Editor"), destination = dir.filePath("Disc/Games/Editor");
    testing::makeFile(source + u'/' + nfc, QByteArray("x"));
    testing::makeFile(source + u'/' + nfd, QByteArray("x"));
    // This pair is split across the two folders: decomposed in the source, composed in the
    // destination. It tests the comparison with the disc, while the two files above test the
    // comparison within the source.
    testing::makeFile(source + QStringLiteral("/ёж.txt").normalized(QString::NormalizationForm_D), QByteArray("x"));
    testing::makeFile(destination + QStringLiteral("/ёж.txt"), QByteArray("old"));
    const SourceNames found = offendingSourceNames(source, 12, 10, {}, destination);
    const QString text = found.offences.join(u'\n');
    // The twins in the source count as one offence, not one per file, and "ёж.txt" adds the
    // second.
    QCOMPARE(found.count, 2);
    QVERIFY2(text.contains(QStringLiteral(" — совпадает с «")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" — на диске уже есть «ёж.txt»")), qPrintable(text));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestProgramRules)
#include "tst_programrules.moc"
