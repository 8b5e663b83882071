// A program's folder in the target folder, without the window: Delete's lookup by the one rule of
// names, Add's destination and its undoing, the folders no record names and the leftovers of
// killed runs.
#include "ui/messagebox.h"
#include "fileops/programs/destination.h"
#include "fileops/programs/leftovers.h"
#include "fileops/programs/removal.h"
#include "fileops/programs/unlisted.h"
#include "shelltree.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo;
using namespace quenlo::programs;
using namespace quenlo::testing;
using Result = FilesRemoval::Result;

// Checks the program-folder functions against real temporary folders, one per test run or data
// row. The tables pair a folder layout with path entries or a category and program name; the
// matching test builds the layout, makes one call and compares both the returned value and what is
// left on disk. Layouts come from makeAll, makeApart or makeTree, and the tables for Delete, Add's
// spelling and the unlisted folders share the two spellings of one Cyrillic name. The metatype
// declaration lets FilesRemoval::Result serve as a column type in those tables.
Q_DECLARE_METATYPE(quenlo::programs::FilesRemoval::Result)

namespace {

// "Йогурт" as a Mac writes it: "Й" as "И" + U+0306.
const QString kYogurtNfc = QStringLiteral("Йогурт");
// One letter becomes two code units, so the 6-unit name grows to 7. The two look the same on
// screen but compare unequal as QString, which the decomposed rows rely on.
const QString kYogurtNfd = kYogurtNfc.normalized(QString::NormalizationForm_D);

// Makes each "path" (or "path=bytes") below `root`: files, all of them.
void makeAll(const QString &root, const QStringList &files)
{
    QStringList entries;
    for (const QString &file : files)
        entries << (file.contains(u'=') ? file : file + "=x");
    makeTree(root, entries);
}

// Makes them, then false when the file system holds fewer program folders than were made: it
// folds letter case.
bool makeApart(const QString &root, const QStringList &files)
{
    makeAll(root, files);
    QStringList made;
    for (const QString &file : files)
        made << file.section(u'=', 0, 0).section(u'/', 0, 1);
    // Two files in one program folder give the same name twice but one folder on disk.
    made.removeDuplicates();
    qsizetype onDisk = 0;
    for (const QString &category : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        onDisk += QDir(root + "/" + category).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    return onDisk == made.size();
}

} // namespace

// QTest finds its work by slot name: a slot ending in _data fills the table for the slot of the
// same name without the suffix, so the two must be renamed together. init and cleanup are special
// names as well.
class TestPrograms : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void deleteFindsTheFolderAsWindowsWould_data();
    void deleteFindsTheFolderAsWindowsWould();
    void destinationSeenBeforeTheCopy_data();
    void destinationSeenBeforeTheCopy();
    void failedCopyUndoneOnlyWhereItMadeFolders_data();
    void failedCopyUndoneOnlyWhereItMadeFolders();
    void addJoinsTheSpellingOnDisk_data();
    void addJoinsTheSpellingOnDisk();
    void copiedFileTakesTheRecordedName();
    void unlistedByTheOneRule_data();
    void unlistedByTheOneRule();
    void leftoversToldApartByPlace();
};

// QTest calls this before every data row, not once per test function, so the counts taken from
// takeShown belong to a single row.
void TestPrograms::init()
{
    MessageBoxes::reset();
    MessageBoxes::setHeadless(true);
}

void TestPrograms::cleanup()
{
    MessageBoxes::reset();
}

void TestPrograms::deleteFindsTheFolderAsWindowsWould_data()
{
    QTest::addColumn<QStringList>("disk");   // below the target folder
    QTest::addColumn<QString>("entry");      // the record's path entry
    QTest::addColumn<QStringList>("others"); // the other records' path entries
    QTest::addColumn<Result>("result");
    QTest::addColumn<QStringList>("gone");
    // Checked with isFile, so entries here must name files; a folder would fail the row even if it
    // is still there.
    QTest::addColumn<QStringList>("kept");
    // "Games" itself is expected gone: the category is removed once its last program folder is.
    // The next row keeps "Games" because Chess is still in it.
    QTest::newRow("as on disk") << QStringList{"Games/Editor/e.exe"} << R"(Games\Editor\e.exe)" << QStringList{}
                                << Result::Removed << QStringList{"Games"} << QStringList{};
    QTest::newRow("other letter case") << QStringList{"Games/Editor/e.exe", "Games/Chess/c.exe"}
                                       << R"(GAMES\editor\e.exe)" << QStringList{} << Result::Removed
                                       << QStringList{"Games/Editor"} << QStringList{"Games/Chess/c.exe"};
    // Folding has to reach beyond ASCII, in the category and in the program name alike.
    QTest::newRow("Cyrillic, other case") << QStringList{"Игры/Редактор/e.exe"} << R"(ИГРЫ\редактор\e.exe)"
                                          << QStringList{} << Result::Removed << QStringList{"Игры"} << QStringList{};
    QTest::newRow("decomposed on disk") << QStringList{"Игры/" + kYogurtNfd + "/a.exe"}
                                        << "Игры\\" + kYogurtNfc + "\\a.exe" << QStringList{} << Result::Removed
                                        << QStringList{"Игры"} << QStringList{};
    // The entry's "editor" is spelt like neither folder and matches both when case is ignored, so
    // there is no exact spelling to decide between them.
    QTest::newRow("two folders answer: refused, record kept")
        << QStringList{"Games/Editor/e.exe", "Games/EDITOR/e.exe"} << R"(games\editor\e.exe)" << QStringList{}
        << Result::Ambiguous << QStringList{} << QStringList{"Games/Editor/e.exe", "Games/EDITOR/e.exe"};
    // The same two folders as above, but the entry now matches one letter for letter. That one
    // goes and its neighbour in other case stays.
    QTest::newRow("the exact one first") << QStringList{"Games/Editor/e.exe", "Games/EDITOR/e.exe"}
                                         << R"(Games\Editor\e.exe)" << QStringList{} << Result::Removed
                                         << QStringList{"Games/Editor"} << QStringList{"Games/EDITOR/e.exe"};
    // An exact match for this entry is not enough: the other record's "editor" could mean either
    // folder, so deleting "Editor" might take that record's files.
    QTest::newRow("another record may name it: both protected")
        << QStringList{"Games/Editor/e.exe", "Games/EDITOR/e.exe"} << R"(Games\Editor\e.exe)"
        << QStringList{R"(games\editor\o.exe)"} << Result::Refused << QStringList{}
        << QStringList{"Games/Editor/e.exe", "Games/EDITOR/e.exe"};
    QTest::newRow("another record names it in other case")
        << QStringList{"Games/Editor/e.exe"} << R"(Games\Editor\e.exe)" << QStringList{R"(games\EDITOR\o.exe)"}
        << Result::Refused << QStringList{} << QStringList{"Games/Editor/e.exe"};
    QTest::newRow("not there at all") << QStringList{"Games/Chess/c.exe"} << R"(Games\Editor\e.exe)" << QStringList{}
                                      << Result::Missing << QStringList{} << QStringList{"Games/Chess/c.exe"};
}

void TestPrograms::deleteFindsTheFolderAsWindowsWould()
{
    QFETCH(QStringList, disk);
    QFETCH(QString, entry);
    QFETCH(QStringList, others);
    QFETCH(Result, result);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);
    QTemporaryDir target;
    // Must come before the removal: where "Editor" and "EDITOR" are one folder, the two-folder
    // rows cannot be set up and their expected results would not apply.
    if (!makeApart(target.path(), disk))
        QSKIP("this file system does not tell these names apart");
    const FilesRemoval removal = removeProgramFiles(target.path(), entry, others);
    QCOMPARE(removal.result, result);
    for (const QString &path : gone)
        QVERIFY2(!QFileInfo::exists(target.filePath(path)), qPrintable(path));
    for (const QString &path : kept)
        QVERIFY2(QFileInfo(target.filePath(path)).isFile(), qPrintable(path));
    // The record goes only when no files of it are left.
    QCOMPARE(removal.keepEntry(), result == Result::Ambiguous);
    if (result == Result::Ambiguous)
        QCOMPARE(removal.ambiguous, QStringLiteral("EDITOR, Editor"));
    // Only the shell speaks, and only of a folder it could not find.
    QCOMPARE(MessageBoxes::takeShown().size(), result == Result::Missing ? 1 : 0);
}

void TestPrograms::destinationSeenBeforeTheCopy_data()
{
    QTest::addColumn<QStringList>("disk");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("categoryExisted");
    QTest::addColumn<bool>("programExisted");
    QTest::addColumn<QString>("refusal"); // below the target folder, or ""
    QTest::newRow("nothing there") << QStringList{} << "Games"
                                   << "Editor" << false << false << "";
    QTest::newRow("the category there") << QStringList{"Games/Chess/c.exe"} << "Games"
                                        << "Editor" << true << false << "";
    QTest::newRow("both there") << QStringList{"Games/Editor/old.txt"} << "Games"
                                << "Editor" << true << true << "";
    // With an empty program name the category is itself the destination, so both flags follow from
    // "Games" being there.
    QTest::newRow("into the category itself") << QStringList{"Games/a.txt"} << "Games"
                                              << "" << true << true << "";
    // A file in the way does not count as an existing category: the flag stays false and the
    // refusal names the file. In the next row the block is one level down, so the category counts
    // as existing and only the program folder does not.
    QTest::newRow("the category a file") << QStringList{"Games"} << "Games"
                                         << "Editor" << false << false << "Games";
    QTest::newRow("the program folder a file") << QStringList{"Games/Editor"} << "Games"
                                               << "Editor" << true << false << "Games/Editor";
}

void TestPrograms::destinationSeenBeforeTheCopy()
{
    QFETCH(QStringList, disk);
    QFETCH(QString, category);
    QFETCH(QString, program);
    QFETCH(bool, categoryExisted);
    QFETCH(bool, programExisted);
    QFETCH(QString, refusal);
    QTemporaryDir target;
    // makeAll rather than makeApart, since some rows put files at the first or second level, which
    // makeApart would take for folded names.
    makeAll(target.path(), disk);
    const Destination d = inspectDestination({target.path(), category, program});
    QCOMPARE(d.categoryExisted, categoryExisted);
    QCOMPARE(d.programExisted, programExisted);
    // The refusal may carry native separators, so it is turned to forward slashes before being
    // compared with filePath's result.
    QCOMPARE(QDir::fromNativeSeparators(d.refusal), refusal.isEmpty() ? QString() : target.filePath(refusal));
}

void TestPrograms::failedCopyUndoneOnlyWhereItMadeFolders_data()
{
    QTest::addColumn<QStringList>("before"); // below the target folder
    QTest::addColumn<QStringList>("after");
    QTest::newRow("new category and program folder") << QStringList{} << QStringList{};
    QTest::newRow("the category was there")
        << QStringList{"Games/Chess/c.exe=c"} << QStringList{"Games", "Games/Chess", "Games/Chess/c.exe"};
    // A program folder that was there before is left entirely alone, so even the half-copied
    // part.bin stays beside the old file.
    QTest::newRow("the program folder was there")
        << QStringList{"Games/Editor/old.txt=old"}
        << QStringList{"Games", "Games/Editor", "Games/Editor/old.txt", "Games/Editor/part.bin"};
}

void TestPrograms::failedCopyUndoneOnlyWhereItMadeFolders()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QTemporaryDir target;
    makeTree(target.path(), before);
    const ProgramPlace place{target.path(), "Games", "Editor"};
    // Has to be taken before the folders below are made. Looked at afterwards, both would seem to
    // have existed already and the undoing would have nothing to remove.
    const Destination seen = inspectDestination(place);
    // What a copy that failed half-way made: the folders and a part.
    makeFile(target.filePath("Games/Editor/part.bin"), "part");
    undoFailedCopy(place, seen);
    QStringList left;
    // The keys of a QMap come out sorted, so `after` must list its paths in that order, each
    // folder ahead of its contents.
    for (const QByteArray &path : treeOf(QFile::encodeName(target.path())).keys())
        left << QString::fromUtf8(path);
    QCOMPARE(left, after);
    QVERIFY(MessageBoxes::takeShown().isEmpty());
}

void TestPrograms::addJoinsTheSpellingOnDisk_data()
{
    QTest::addColumn<QStringList>("disk");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("spelledCategory");
    QTest::addColumn<QString>("spelledProgram");
    // With nothing on disk to join, the names come back as they were given.
    QTest::newRow("new") << QStringList{} << "Games"
                         << "Editor"
                         << "Games"
                         << "Editor";
    QTest::newRow("other case") << QStringList{"GAMES/editor/e.exe"} << "Games"
                                << "Editor"
                                << "GAMES"
                                << "editor";
    QTest::newRow("decomposed on disk") << QStringList{"Игры/" + kYogurtNfd + "/a.exe"} << "Игры" << kYogurtNfc
                                        << "Игры" << kYogurtNfd;
}

void TestPrograms::addJoinsTheSpellingOnDisk()
{
    QFETCH(QStringList, disk);
    QFETCH(QString, category);
    QFETCH(QString, program);
    QFETCH(QString, spelledCategory);
    QFETCH(QString, spelledProgram);
    QTemporaryDir target;
    if (!makeApart(target.path(), disk))
        QSKIP("this file system does not tell these names apart");
    const ProgramPlace spelt = spelledAsOnDisk({target.path(), category, program});
    QCOMPARE(spelt.category, spelledCategory);
    // QString compares code units, so a precomposed answer would fail the decomposed row although
    // it looks identical.
    QCOMPARE(spelt.programFolder, spelledProgram);
}

void TestPrograms::copiedFileTakesTheRecordedName()
{
    QTemporaryDir target;
    const QString nfd = QStringLiteral("йогурт.exe").normalized(QString::NormalizationForm_D);
    const QString nfc = QStringLiteral("йогурт.exe");
    makeFile(target.filePath("Игры/Йогурт/" + nfd), "MZ");
    const ProgramPlace place{target.path(), "Игры", "Йогурт"};
    // The file was copied under its decomposed name, 11 code units, and takes the recorded 10-unit
    // one. The listing below proves that the old name is gone and not merely joined by a second
    // file.
    QVERIFY(renameCopiedFile(place, nfd, nfc));
    QCOMPARE(QDir(target.filePath("Игры/Йогурт")).entryList(QDir::Files), QStringList{nfc});
    QCOMPARE(readBytes(target.filePath("Игры/Йогурт/" + nfc)), QByteArray("MZ"));
    // A name that is taken stays as it is.
    makeFile(target.filePath("Игры/Йогурт/" + nfd), "other");
    // Both names now exist. An overwriting rename would leave "other" under the recorded name, so
    // the "MZ" read next shows that the first file survived.
    QVERIFY(!renameCopiedFile(place, nfd, nfc));
    QCOMPARE(readBytes(target.filePath("Игры/Йогурт/" + nfc)), QByteArray("MZ"));
}

void TestPrograms::unlistedByTheOneRule_data()
{
    QTest::addColumn<QStringList>("disk");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("unlisted");
    QTest::newRow("listed as spelt") << QStringList{"Games/Editor/e.exe"} << QStringList{R"(Games\Editor\e.exe)"}
                                     << QStringList{};
    QTest::newRow("listed in other case")
        << QStringList{"Games/Editor/e.exe"} << QStringList{R"(GAMES\editor\e.exe)"} << QStringList{};
    QTest::newRow("decomposed folder, precomposed record")
        << QStringList{"Игры/" + kYogurtNfd + "/a.exe"} << QStringList{"Игры\\" + kYogurtNfc + "\\a.exe"}
        << QStringList{};
    // Entries use backslashes and name a file, while the answer is category/program with a forward
    // slash.
    QTest::newRow("one not named") << QStringList{"Games/Editor/e.exe", "Games/Big/setup.bin"}
                                   << QStringList{R"(Games\Editor\e.exe)"} << QStringList{"Games/Big"};
}

void TestPrograms::unlistedByTheOneRule()
{
    QFETCH(QStringList, disk);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, unlisted);
    QTemporaryDir target;
    makeAll(target.path(), disk);
    // Compared as a list, so a row expecting several folders would also fix their order.
    QCOMPARE(unlistedFolders(entries, target.path()), unlisted);
}

// The same name scheme counts as a save directly in the target folder and as a copy further down,
// in a category or a program folder.
void TestPrograms::leftoversToldApartByPlace()
{
    QTemporaryDir target;
    makeFile(target.filePath(".Files.txt.quenlo-00000000000000aa.tmp"), "save");
    makeFile(target.filePath("Games/Editor/e.exe"), "MZ");
    // Starts like the save's temporary but lacks the rest of the scheme, so it has to outlive both
    // calls; the last check confirms it.
    makeFile(target.filePath(".Files.txt.bak"), "the user's");
    Leftovers removed = removeLeftovers(target.path());
    QCOMPARE(removed.saves, 1);
    QCOMPARE(removed.copies, 0);

    makeFile(target.filePath("Games/Editor/.data.bin.quenlo-0123456789abcdef.tmp"), "part");
    makeFile(target.filePath("Games/.Chess.quenlo-0123456789abcdef.tmp"), "part");
    removed = removeLeftovers(target.path());
    // Counts are per call: the save removed by the first call is not reported again.
    QCOMPARE(removed.saves, 0);
    QCOMPARE(removed.copies, 2);
    // Hidden is needed because names with a leading dot are left out of the listing on Unix, and a
    // surviving temporary would go unnoticed.
    QCOMPARE(QDir(target.filePath("Games/Editor")).entryList(QDir::Files | QDir::Hidden), QStringList{"e.exe"});
    QVERIFY(QFileInfo(target.filePath(".Files.txt.bak")).isFile());
}

QTEST_MAIN(TestPrograms)
#include "tst_programs.moc"
