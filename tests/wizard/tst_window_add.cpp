// Adding programs through page 3: the files in the target folder, the record on top of the
// catalogue, the category list and the label.
#include "catalogue/catalogue.h"
#include "catalogue/view/catalogueview.h"
#include "fileops/shell/pathlist.h"
#include "fileops/shell/shellcalls.h"
#include "addfixture.h"
#include "shelltree.h"
#include "testsupport.h"
#include "wizard/filedialogs.h"
#include "wizard/page2target.h"
#include "wizard/page3programs.h"
#include "wizardfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace quenlo;
using namespace quenlo::testing;

// Fills in the program page of the wizard, presses Add and compares what is left on disc and in
// the window with literal expected values. Each test builds its own fixture, so rows of a table
// share no folder, catalogue or list. Answers for message boxes and for the file dialog have to be
// queued before the click that opens them, because the click does not return until the box or
// dialog is dealt with. The boxes shown are collected afterwards and compared too. Refusal tests
// look at both sides: the warning names the cause, and the disc, catalogue, category list and
// typed fields stay as they were.
class TestWindowAdd : public QObject {
    Q_OBJECT
private slots:
    void controlsAsDesigned();
    // QtTest does not run a slot ending in _data as a test. It calls it before the slot of the
    // same name and then runs that slot once per row, so the two names have to stay in step.
    void droppingFillsTheProgram_data();
    void droppingFillsTheProgram();
    void droppingRefusedWhereOpenFileIs();
    void manyFilesCopiesTheFolder();
    void singleFileCopiesTheFile();
    void categoryMatchIgnoresCase();
    void existingFolderInOtherCaseIsUsed_data();
    void existingFolderInOtherCaseIsUsed();
    void namesWindowsCannotHoldRefused_data();
    void namesWindowsCannotHoldRefused();
    void sourceBesideNamesInOtherCaseRefused();
    void decomposedNamesWrittenInNfc_data();
    void decomposedNamesWrittenInNfc();
    void serialEntry_data();
    void serialEntry();
    void copyUncheckedOnlyEmptiesFields();
    void emptyCategoryStillRecords();
    void emptyFileFieldAnsweredYes();
    void folderPathEndingWithSlash();
    void setupExeFilesFolder();
    void noToFirstQuestionKeepsEverything_data();
    void noToFirstQuestionKeepsEverything();
    void fileInRootRefused();
    void semicolonInPathRefused();
    void textOutsideCodePageRefused_data();
    void textOutsideCodePageRefused();
    void targetInsideProgramFolderRefusedByShell();
    void destinationOutsideTheTargetRefused_data();
    void destinationOutsideTheTargetRefused();
    void failedCopyRemovesOnlyWhatItMade_data();
    void failedCopyRemovesOnlyWhatItMade();
    void labelColoursAfterAdd_data();
    void labelColoursAfterAdd();
    void invalidCapacityEndsAddAfterCopy();
    void openFileSuggestsName();
    void realQuestionBoxAnswered();
};

// Pins the state the page opens in, which later tests rely on without setting it: copying on, Many
// chosen, the serial field off and "Tools" as the one category.
void TestWindowAdd::controlsAsDesigned()
{
    AddFixture f;
    Page3Programs &p = *f.p;
    QCOMPARE(p.CopyDlg->text(), QStringLiteral("Копировать файлы программы в директорию "));
    QCOMPARE(p.OpenFile->text(), QStringLiteral("Выбрать EXE программы "));
    QVERIFY(p.CopyDlg->isChecked());
    QVERIFY(p.Many->isChecked());
    QVERIFY(!p.One->isChecked());
    QVERIFY(!p.Serial->isChecked());
    QVERIFY(!p.Ser->isEnabled());
    QCOMPARE(p.FileDir->toolTip(), QStringLiteral("Директория копируемой программы"));
    QCOMPARE(p.FileDir->geometry(), QRect(0, 72, 289, 21));
    QCOMPARE(p.Cat->geometry(), QRect(0, 184, 289, 21));
    QCOMPARE(p.Add->geometry(), QRect(0, 264, 75, 25));
    QCOMPARE(p.TreeView1->geometry(), QRect(296, 0, 233, 321));
    QVERIFY(p.Cat->isEditable());
    // An editable combo box has a completer by default, and it completes inline without regard to
    // case. It could change a typed "games" before Add reads it, and the spelling typed matters
    // for the folder and the record.
    QVERIFY(!p.Cat->completer());
    QCOMPARE(items(p.Cat), QStringList{"Tools"});

    // The click lands 5 pixels from the left edge, on the box itself, so the test does not depend
    // on how wide the caption is drawn.
    QTest::mouseClick(p.CopyDlg, Qt::LeftButton, {}, QPoint(5, p.CopyDlg->height() / 2));
    QVERIFY(!p.One->isEnabled() && !p.Many->isEnabled() && !p.OpenFile->isEnabled());
    // Switching copying off greys the two modes but keeps the choice between them, so switching it
    // on again brings back the same mode.
    QVERIFY(p.Many->isChecked());
    QTest::mouseClick(p.CopyDlg, Qt::LeftButton, {}, QPoint(5, p.CopyDlg->height() / 2));
    QVERIFY(p.One->isEnabled() && p.Many->isEnabled() && p.OpenFile->isEnabled());

    // Text set while the field is disabled has to survive being enabled and disabled again: the
    // check box governs whether "123" is used, not whether it is there.
    p.Ser->setText("123");
    QTest::mouseClick(p.Serial, Qt::LeftButton, {}, QPoint(5, p.Serial->height() / 2));
    QVERIFY(p.Ser->isEnabled());
    QTest::mouseClick(p.Serial, Qt::LeftButton, {}, QPoint(5, p.Serial->height() / 2));
    QVERIFY(!p.Ser->isEnabled());
    QCOMPARE(p.Ser->text(), QStringLiteral("123"));

    // Enter in the category field inserts nothing into the list.
    p.Cat->setEditText("games");
    // By default a combo box appends the typed text to its list on Return, which would give
    // "Tools", "games" here. Categories are meant to join the list through Add.
    QTest::keyClick(p.Cat->lineEdit(), Qt::Key_Return);
    QCOMPARE(items(p.Cat), QStringList{"Tools"});
    QCOMPARE(p.Cat->currentText(), QStringLiteral("games"));
}

// In Many mode the path names one program file, but the folder holding it is copied whole, so
// data/level1.dat arrives although it was not named.
void TestWindowAdd::manyFilesCopiesTheFolder()
{
    AddFixture f;
    f.fill(f.source + "/editor.exe", "Editor", "Games");
    f.add();
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(readBytes(f.target + "/Games/Editor/editor.exe"), QByteArray(1000, 'x'));
    QCOMPARE(readBytes(f.target + "/Games/Editor/data/level1.dat"), QByteArray(500, 'x'));
    // A record is a title with two children, the path below the target folder and the serial
    // entry; the helper marks children with "-". The path is written with "\" on Linux too, since
    // it is read on Windows.
    QCOMPARE(tree(*f.p->catalogue), (QStringList{"Editor", R"(-Games\Editor\editor.exe)", "-No Serial"}));
    QCOMPARE(items(f.p->Cat), (QStringList{"Tools", "Games"}));
    QVERIFY(f.p->FileDir->text().isEmpty());
    QVERIFY(f.p->Name->text().isEmpty());
    QVERIFY(f.p->Ser->text().isEmpty());
    // The category stays when the other fields are emptied, so several programs can be added to
    // one category in a row.
    QCOMPARE(f.p->Cat->currentText(), QStringLiteral("Games"));

    // The next program goes on top.
    makeFile(f.scratch("src/Chess/chess.exe"), 10);
    f.fill(f.scratch("src/Chess/chess.exe"), "Chess", "Games");
    f.add();
    QCOMPARE(tree(*f.p->catalogue).first(), QStringLiteral("Chess"));
    // Two records of three lines each make 6, so the first record is still there below the new
    // one.
    QCOMPARE(tree(*f.p->catalogue).size(), 6);
    QCOMPARE(items(f.p->Cat), (QStringList{"Tools", "Games"}));
}

// In One mode the folder on the disc takes its name from the Name field, not from the source
// folder: editor.exe from Editor lands in "Games/My Editor", and the data folder beside it stays
// behind.
void TestWindowAdd::singleFileCopiesTheFile()
{
    AddFixture f;
    f.p->One->click();
    f.fill(f.source + "/editor.exe", "My Editor", "Games");
    f.add();
    QCOMPARE(readBytes(f.target + "/Games/My Editor/editor.exe"), QByteArray(1000, 'x'));
    QVERIFY(!QFileInfo::exists(f.target + "/Games/My Editor/data"));
    QCOMPARE(tree(*f.p->catalogue), (QStringList{"My Editor", R"(-Games\My Editor\editor.exe)", "-No Serial"}));
    QVERIFY(f.p->One->isChecked());
}

// The list and the disc treat case differently. "games" matches the listed "Games", so no second
// item appears, yet no such folder exists on the disc, so the new folder and the record take the
// spelling typed.
void TestWindowAdd::categoryMatchIgnoresCase()
{
    AddFixture f("700", "Games\r\n");
    f.fill(f.source + "/editor.exe", "Editor", "games");
    f.add();
    QCOMPARE(items(f.p->Cat), QStringList{"Games"});
    QVERIFY(QFileInfo(f.target + "/games/Editor/editor.exe").isFile());
    QCOMPARE(tree(*f.p->catalogue).at(1), QStringLiteral(R"(-games\Editor\editor.exe)"));
}

// Windows finds the folder that is there whatever the letter case typed: the copy goes into it,
// and the path entry spells it as the disc does.
void TestWindowAdd::existingFolderInOtherCaseIsUsed_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("existing"); // below the target folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    // Holds both levels as the disc should spell them. In the first row "Games" exists and "GAMES"
    // is typed, so the copy lands in "Games/Editor", where only the second level is new.
    QTest::addColumn<QString>("landed"); // the folder that gets editor.exe
    QTest::newRow("category in capitals") << false << "Games"
                                          << "Editor"
                                          << "GAMES"
                                          << "Games/Editor";
    QTest::newRow("Cyrillic category") << false << "Игры"
                                       << "Editor"
                                       << "ИГРЫ"
                                       << "Игры/Editor";
    QTest::newRow("program folder as typed") << false << "Games/Editor"
                                             << "Editor"
                                             << "Games"
                                             << "Games/Editor";
    QTest::newRow("program folder") << false << "Games/editor"
                                    << "Editor"
                                    << "Games"
                                    << "Games/editor";
    // Each level is matched on its own: "Games" finds "games", and inside it "Editor" finds
    // "EDITOR".
    QTest::newRow("both") << false << "games/EDITOR"
                          << "Editor"
                          << "Games"
                          << "games/EDITOR";
    // One mode takes the folder name from the Name field, so here it is the typed "my editor" that
    // has to find "My Editor".
    QTest::newRow("program folder named in single-file mode") << true << "Games/My Editor"
                                                              << "my editor"
                                                              << "Games"
                                                              << "Games/My Editor";
}

void TestWindowAdd::existingFolderInOtherCaseIsUsed()
{
    QFETCH(bool, single);
    QFETCH(QString, existing);
    QFETCH(QString, name);
    QFETCH(QString, category);
    QFETCH(QString, landed);
    AddFixture f("700", "Games\r\n");
    // The old file creates the existing folder and later proves that the copy was merged into it
    // instead of replacing it.
    makeFile(f.target + u'/' + existing + "/old.txt", QByteArray("kept"));
    if (single)
        f.p->One->click();
    f.fill(f.source + "/editor.exe", name, category);
    f.add();
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(readBytes(f.target + u'/' + landed + "/editor.exe"), QByteArray(1000, 'x'));
    QCOMPARE(readBytes(f.target + u'/' + existing + "/old.txt"), QByteArray("kept"));
    // No second folder in the typed spelling, at either level.
    const QString categoryFolder = landed.section(u'/', 0, 0);
    // Listing all entries, not just folders, also catches a stray file left in the target. On a
    // file system that tells case apart, a second spelling would show up here as a second name.
    QCOMPARE(QDir(f.target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{categoryFolder});
    // Folders only at this level: where the existing folder is the category itself, old.txt lies
    // directly in it and would otherwise be counted.
    QCOMPARE(QDir(f.target + u'/' + categoryFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{landed.section(u'/', 1, 1)});
    // The title keeps the typed name while the path follows the disc. For "my editor" landing in
    // "Games/My Editor", the entries are "my editor" and "-Games\My Editor\editor.exe".
    QCOMPARE(tree(*f.p->catalogue),
             (QStringList{name, u'-' + QString(landed).replace(u'/', u'\\') + "\\editor.exe", "-No Serial"}));
    QCOMPARE(f.p->Cat->currentText(), category); // the field keeps what was typed
}

void TestWindowAdd::namesWindowsCannotHoldRefused_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("program"); // the program's folder below src/, holding editor.exe
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    // Part of the expected warning. Most rows quote the field and the offending name as well as
    // the rule, so a refusal for some other reason does not pass.
    QTest::addColumn<QString>("inWarning");
    const QString editor = "Editor";
    QTest::newRow("category CON") << false << editor << "Editor"
                                  << "CON"
                                  << "«Категория»: «CON» — имя устройства Windows";
    QTest::newRow("category A|B") << false << editor << "Editor"
                                  << "A|B"
                                  << "«Категория»: «A|B» — знак, которого Windows не допускает";
    // Windows drops a trailing dot or space when it creates a name, so "Tools." would become
    // "Tools" and the record would no longer match the folder.
    QTest::newRow("category Tools.") << false << editor << "Editor"
                                     << "Tools."
                                     << "«Категория»: «Tools.» — точка или пробел в конце";
    // A device name stays reserved with an extension after it, so comparing the whole name with
    // "nul" would not be enough.
    QTest::newRow("category nul.txt") << false << editor << "Editor"
                                      << "nul.txt"
                                      << "имя устройства";
    // Run in One mode because that is where the Name field becomes a folder name and has to obey
    // the rules for one.
    QTest::newRow("name with a question mark, single file") << true << editor << "Why?"
                                                            << "Games"
                                                            << "«Название программы»: «Why?» — знак";
}

// Refused before anything is copied or made; the message names the field, the name and the rule.
void TestWindowAdd::namesWindowsCannotHoldRefused()
{
    QFETCH(bool, single);
    QFETCH(QString, program);
    QFETCH(QString, name);
    QFETCH(QString, category);
    QFETCH(QString, inWarning);
    AddFixture f;
    f.programRefused(single, program, name, category, inWarning);
}

// The program added again after its files were renamed: Windows would see one file twice.
void TestWindowAdd::sourceBesideNamesInOtherCaseRefused()
{
    AddFixture f;
    // The source file is editor.exe. On Linux both spellings could lie side by side, but Windows
    // would treat them as the same file, so the Linux run has to refuse as well.
    makeFile(f.target + "/Games/Editor/EDITOR.EXE", QByteArray("old"));
    f.addRefused(f.source + "/editor.exe", "Editor", "Games", "editor.exe — на диске уже есть «EDITOR.EXE»");
    // The same destination is tried again in the other mode: the source folder and the typed name
    // are both "Editor", so both modes aim at Games/Editor. The warnings are worded differently.
    f.p->One->click();
    f.addRefused(f.source + "/editor.exe", "Editor", "Games", "уже есть «EDITOR.EXE»: «editor.exe» совпадает");
    QCOMPARE(readBytes(f.target + "/Games/Editor/EDITOR.EXE"), QByteArray("old"));
}

void TestWindowAdd::decomposedNamesWrittenInNfc_data()
{
    QTest::addColumn<bool>("single");
    // Many mode takes this folder from the source path and One mode from the Name field, so the
    // two rows cover both ways a decomposed name can get in.
    QTest::addColumn<QString>("program"); // the folder below the category, in NFC
    QTest::newRow("many files") << false << QStringLiteral("Йогурт");
    QTest::newRow("single file") << true << QStringLiteral("Мой йогурт");
}

// Names typed or copied from a Mac come decomposed ("й" as "и" + U+0306); the record holds them
// in NFC and the disc gets the very same bytes, which is what the launcher on Windows finds.
void TestWindowAdd::decomposedNamesWrittenInNfc()
{
    QFETCH(bool, single);
    QFETCH(QString, program);
    const auto nfd = [](const QString &name) { return name.normalized(QString::NormalizationForm_D); };
    const QString category = QStringLiteral("Игры й"), file = QStringLiteral("йогурт.exe");
    AddFixture f;
    // The source folder and file are themselves decomposed on disc. They have to be opened under
    // that spelling, while the copy is written under the composed one.
    const QString exe = f.scratch("src/" + nfd(QStringLiteral("Йогурт")) + "/" + nfd(file));
    makeFile(exe, QByteArray("MZ"));
    if (single)
        f.p->One->click();
    f.fill(exe, nfd(single ? program : QStringLiteral("Йогурт")), nfd(category));
    f.add();
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(f.p->catalogue->text(f.p->catalogue->entryAt(0)), single ? program : QStringLiteral("Йогурт"));
    // QString compares code units, so a decomposed "й" left anywhere in the path would fail here
    // although it looks the same on screen.
    QCOMPARE(f.p->catalogue->text(f.p->catalogue->entryAt(1)), category + u'\\' + program + u'\\' + file);
    QCOMPARE(QDir(f.target).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{category});
    QCOMPARE(QDir(f.target + "/" + category).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{program});
    // The file name inside the copied folder is checked too: composing just the folder names would
    // leave a record that points at a name the disc does not have.
    QCOMPARE(QDir(f.target + "/" + category + "/" + program).entryList(QDir::Files), QStringList{file});
    QCOMPARE(items(f.p->Cat), (QStringList{"Tools", category}));
}

void TestWindowAdd::serialEntry_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry");
    QTest::newRow("checked with a number") << true << "AB-12"
                                           << "AB-12";
    // An empty serial with the box checked stays empty; "No Serial" stands for the box being
    // unchecked, not for a missing number.
    QTest::newRow("checked and empty") << true << ""
                                       << "";
    QTest::newRow("unchecked with a number") << false << "AB-12"
                                             << "No Serial";
}

void TestWindowAdd::serialEntry()
{
    QFETCH(bool, checked);
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    AddFixture f;
    if (checked)
        f.p->Serial->click();
    // Setting the text from code works on a disabled field too, which is how the unchecked row
    // gets a number that Add must then ignore.
    f.p->Ser->setText(typed);
    f.fill(f.source + "/editor.exe", "Editor", "Games");
    f.add();
    QCOMPARE(tree(*f.p->catalogue).at(2), "-" + entry);
    QVERIFY(f.p->Ser->text().isEmpty());
}

// With copying off, Add empties the path, name and serial and leaves the rest alone: no files, no
// record, no new category and no recount. It asks nothing either.
void TestWindowAdd::copyUncheckedOnlyEmptiesFields()
{
    AddFixture f;
    f.p->CopyDlg->click();
    f.fill(f.source + "/editor.exe", "Editor", "Games");
    f.p->Ser->setText("1");
    const QString label = f.p->Label4->text();
    f.add();
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QVERIFY(!QFileInfo::exists(f.target + "/Games"));
    QCOMPARE(f.p->catalogue->entryCount(), 0);
    QCOMPARE(items(f.p->Cat), QStringList{"Tools"});
    QVERIFY(f.p->FileDir->text().isEmpty() && f.p->Name->text().isEmpty() && f.p->Ser->text().isEmpty());
    QCOMPARE(f.p->Label4->text(), label);
}

void TestWindowAdd::emptyCategoryStillRecords()
{
    AddFixture f;
    // This file appears after the page has counted the target. A recount would turn the label into
    // "2/700 Mb", so the "0/700 Mb" checked below shows that none took place.
    makeFile(f.target + "/old.bin", 2'000'000);
    f.fill(f.source + "/editor.exe", "Editor", "");
    f.add();
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Файлы не были скопированы. (Читайте README.TXT)"));
    QCOMPARE(shown[0].caption, QStringLiteral("Warning"));
    QCOMPARE(shown[0].buttons, MsgButtons::Ok);
    QVERIFY(shown[0].beepBefore);
    QCOMPARE(QDir(f.target).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"old.bin"});
    QCOMPARE(f.p->Label4->text(), QStringLiteral("0/700 Mb")); // not recounted
    // The warning does not stop the record. With no category its path starts with the separator,
    // "\Editor\editor.exe", although nothing was copied there.
    QCOMPARE(tree(*f.p->catalogue), (QStringList{"Editor", R"(-\Editor\editor.exe)", "-No Serial"}));
    QCOMPARE(items(f.p->Cat), QStringList{"Tools"});
}

void TestWindowAdd::emptyFileFieldAnsweredYes()
{
    AddFixture f;
    f.fill("", "X", "Games");
    // Queued before the click because Add asks while the click is still being handled.
    MessageBoxes::queueAnswer(MsgAnswer::Yes);
    f.add();
    const auto shown = MessageBoxes::takeShown();
    // The first box is the page's own question. The number of boxes after it is left open here,
    // and they are passed on to the shell check below.
    QVERIFY(shown.size() >= 1);
    QCOMPARE(shown[0].text, QStringLiteral("Директория программы не заполнена. Продолжить? (Читайте README.TXT)"));
    QCOMPARE(shown[0].buttons, MsgButtons::YesNo);
    QVERIFY(shown[0].beepBefore);
    // Nothing to copy: the shell's error window, and no record pointing at nothing.
    expectShellErrorWindow(shown.mid(1));
    QCOMPARE(f.p->catalogue->entryCount(), 0);
    QVERIFY(!QFileInfo::exists(f.target + "/Games")); // the folder this Add made
    // Fields are emptied after a successful add; after a failed one the typed name has to remain.
    QCOMPARE(f.p->Name->text(), QStringLiteral("X"));
}

// A path ending in "/" has no file name after its last separator. The folder is still copied, and
// the record ends at "Games\Editor\" with nothing behind it.
void TestWindowAdd::folderPathEndingWithSlash()
{
    AddFixture f;
    f.fill(f.source + "/", "Editor", "Games");
    f.add();
    QVERIFY(QFileInfo(f.target + "/Games/Editor/editor.exe").isFile());
    QCOMPARE(tree(*f.p->catalogue).at(1), QStringLiteral(R"(-Games\Editor\)"));
}

void TestWindowAdd::setupExeFilesFolder()
{
    AddFixture f;
    // The suffix ".exe files" has to go both from the suggested name and from the folder on the
    // disc: "Setup.exe files" gives "Setup" and "Tools/Setup".
    const QString setup = f.scratch("src/Setup.exe files/a.exe");
    makeFile(setup, 5);
    f.p->FileDir->setText(setup);
    // A cancelled dialog leaves the path as it is, and the name is still worked out from it. That
    // lets the test get a suggestion for a path it typed itself.
    FileOpenDialog::setNextAnswer(std::nullopt);
    f.clickButton("OpenFile");
    QCOMPARE(f.p->Name->text(), QStringLiteral("Setup"));
    f.p->Cat->setEditText("Tools");
    f.add();
    QVERIFY(QFileInfo(f.target + "/Tools/Setup/a.exe").isFile());
    QCOMPARE(tree(*f.p->catalogue).at(1), QStringLiteral(R"(-Tools\Setup\a.exe)"));
}

void TestWindowAdd::noToFirstQuestionKeepsEverything_data()
{
    QTest::addColumn<QString>("fileDir");
    QTest::addColumn<QString>("name");
    // Counts from 0 which question gets the No. An empty path and an empty name are asked about
    // one after the other, so the last row passes the first question and refuses the second.
    QTest::addColumn<int>("question");
    QTest::newRow("no file") << ""
                             << "Editor" << 0;
    // The path need not exist: the No about the missing name ends Add before the file is wanted.
    QTest::newRow("no name") << "/x/editor.exe"
                             << "" << 0;
    QTest::newRow("neither, no to the second") << ""
                                               << "" << 1;
}

void TestWindowAdd::noToFirstQuestionKeepsEverything()
{
    QFETCH(QString, fileDir);
    QFETCH(QString, name);
    QFETCH(int, question);
    AddFixture f;
    f.fill(fileDir, name, "Games");
    f.p->Ser->setText("S");
    for (int i = 0; i < question; ++i)
        MessageBoxes::queueAnswer(MsgAnswer::Cancel); // the close box goes on
    MessageBoxes::queueAnswer(MsgAnswer::No);
    f.add();
    // The boxes passed with Cancel plus the one answered No: 1 + 1 = 2 for the last row. A greater
    // number would mean that Add went on after the No.
    QCOMPARE(MessageBoxes::takeShown().size(), question + 1);
    QCOMPARE(f.p->FileDir->text(), fileDir);
    QCOMPARE(f.p->Name->text(), name);
    QCOMPARE(f.p->Ser->text(), QStringLiteral("S"));
    QCOMPARE(f.p->catalogue->entryCount(), 0);
    QCOMPARE(items(f.p->Cat), QStringList{"Tools"});
    QVERIFY(!QFileInfo::exists(f.target + "/Games"));
}

void TestWindowAdd::fileInRootRefused()
{
    AddFixture f;
    // The folder holding this program is the root itself, so Many mode would have to copy the
    // whole drive. The test makes no such file; the path is enough for the refusal.
    const QString inRoot = QDir::rootPath() + "editor.exe";
    f.fill(inRoot, "Editor", "Games");
    f.add();
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Программа находится в корне диска: папку программы скопировать нельзя. "
                                           "(Читайте README.TXT)"));
    QCOMPARE(shown[0].buttons, MsgButtons::Ok);
    QCOMPARE(f.p->FileDir->text(), inRoot);
    QCOMPARE(f.p->catalogue->entryCount(), 0);
    QCOMPARE(items(f.p->Cat), QStringList{"Tools"});
    QVERIFY(!QFileInfo::exists(f.target + "/Games"));
}

void TestWindowAdd::semicolonInPathRefused()
{
    AddFixture f;
    const QString exe = f.scratch("src/My;Games/editor.exe");
    makeFile(exe, QByteArray("x"));
    // Were the path cut at ";", its first part would be src/My. That folder exists here, so a
    // wrong copy would have something to take instead of failing by luck.
    makeFile(f.scratch("src/My/keep.txt"), QByteArray("other program"));
    f.fill(exe, "Editor", "Games");
    f.add();
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("«;»")), qPrintable(shown[0].text));
    QVERIFY(!QFileInfo::exists(f.target + "/Games"));
    QCOMPARE(f.p->FileDir->text(), exe);
    QCOMPARE(f.p->catalogue->entryCount(), 0);
    QCOMPARE(items(f.p->Cat), QStringList{"Tools"});
}

void TestWindowAdd::textOutsideCodePageRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("folder"); // the program's folder below src/
    // The label of the field to blame. Each row spoils one field and keeps the other three valid,
    // so the warning has to pick out the right one.
    QTest::addColumn<QString>("field");
    const QString ok = "Editor";
    QTest::newRow("name") << QString::fromUtf8("编辑器") << "Games"
                          << "" << ok << "Название программы";
    QTest::newRow("category") << ok << QString::fromUtf8("ゲーム") << "" << ok << "Категория";
    QTest::newRow("serial") << ok << "Games" << QString::fromUtf8("🎮-1") << ok << "Серийный номер";
    // "É" is an ordinary letter but has no place in the Cyrillic code page the catalogue is
    // written in, so text from Western Europe is refused just as Chinese or Japanese is.
    QTest::newRow("path") << ok << "Games"
                          << "" << QString::fromUtf8("Éditeur") << "Директория программы";
    // A line break can be encoded, but the catalogue file holds one entry per line, so this name
    // would be read back as two entries.
    QTest::newRow("line break in the name") << "Edi\ntor"
                                            << "Games"
                                            << "" << ok << "Название программы";
}

void TestWindowAdd::textOutsideCodePageRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, category);
    QFETCH(QString, serial);
    QFETCH(QString, folder);
    QFETCH(QString, field);
    AddFixture f;
    const QString exe = f.scratch("src/" + folder + "/editor.exe");
    makeFile(exe, QByteArray("x"));
    // The box has to be checked for the serial to count: text in the field of an unchecked box is
    // replaced by "No Serial" and would give no reason to refuse.
    if (!serial.isEmpty()) {
        f.p->Serial->click();
        f.p->Ser->setText(serial);
    }
    f.fill(exe, name, category);
    f.add();
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains("«" + field + "»"), qPrintable(shown[0].text));
    QCOMPARE(f.p->Name->text(), name);
    QCOMPARE(f.p->FileDir->text(), exe);
    QCOMPARE(f.p->Ser->text(), serial);
    // Even the category folder is missing, so the text is checked before anything is made on the
    // disc.
    QVERIFY(!QFileInfo::exists(f.target + "/" + category));
    QCOMPARE(items(f.p->Cat), QStringList{"Tools"});
    QCOMPARE(f.p->catalogue->entryCount(), 0);
}

void TestWindowAdd::targetInsideProgramFolderRefusedByShell()
{
    // Uses the plain wizard fixture because the target itself has to be chosen here, inside the
    // program's folder.
    WizardFixture f;
    const QString program = f.scratch("Prog");
    makeFile(program + "/p.exe", 10);
    f.open();
    // Copying Prog would put it at Prog/Disc/Games/Prog, inside itself. The page lets this
    // through, and it is the shell that reports the error.
    f.reachPage3(program + "/Disc", "700");
    Page3Programs &p = *f.form().page3;
    p.FileDir->setText(program + "/p.exe");
    p.Name->setText("P");
    p.Cat->setEditText("Games");
    f.clickButton("Add");
    const auto shown = MessageBoxes::takeShown();
    QVERIFY(!shown.isEmpty()); // the shell's own error window
    QVERIFY(!QFileInfo::exists(program + "/Disc/Games/Prog"));
    QCOMPARE(p.catalogue->entryCount(), 0); // no record of files that did not arrive
    QCOMPARE(p.FileDir->text(), program + "/p.exe");
    // The category folder must not stay behind either, or a failed add would leave an empty Games
    // in the target.
    QVERIFY(!QFileInfo::exists(program + "/Disc/Games"));
}

void TestWindowAdd::destinationOutsideTheTargetRefused_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("fileDir"); // below the scratch folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("inWarning");
    const QString exe = "src/Editor/editor.exe";
    const QString category = "«Категория»";
    // Joined to the target as it stands, this category would climb two levels and create Escaped
    // outside the disc's folder.
    QTest::newRow("category ../../Escaped") << false << exe << "Editor"
                                            << "../../Escaped" << category;
    QTest::newRow("category ..") << false << exe << "Editor"
                                 << ".." << category;
    QTest::newRow("category .") << false << exe << "Editor"
                                << "." << category;
    // "\" is legal in a Linux file name, but it separates folders in the record. One folder called
    // "Games\Strategy" would be read on Windows as two levels, so both builds refuse it.
    QTest::newRow("category with a backslash") << false << exe << "Editor"
                                               << R"(Games\Strategy)" << category;
    QTest::newRow("category with a slash") << false << exe << "Editor"
                                           << "Games/Strategy" << category;
    // One character more than the 255 that common file systems allow in a single name.
    QTest::newRow("category too long") << false << exe << "Editor" << QString(256, u'g') << category;
    QTest::newRow("name .. in single-file mode") << true << exe << ".."
                                                 << "Games"
                                                 << "«Название программы»";
    QTest::newRow("name with a slash in single-file mode") << true << exe << "../../Escaped"
                                                           << "Games"
                                                           << "«Название программы»";
    // The folder name taken from this path is "..", so the copy would go to "Games/..", which is
    // the target folder itself.
    QTest::newRow("program folder ..") << false << "src/Editor/../editor.exe"
                                       << "Editor"
                                       << "Games"
                                       << "«Директория программы»";
    // Here the last part of the path, which One mode uses as the file name, is "..", so the rule
    // has to cover the file as well as the folders.
    QTest::newRow("file name .. in single-file mode") << true << "src/Editor/.."
                                                      << "Editor"
                                                      << "Games"
                                                      << "«Директория программы»";
    // The name itself is valid; what is refused is the thing that already stands in the target
    // under it, which is why the warning speaks of a link or a file.
    QTest::newRow("category folder a file") << false << exe << "Editor"
                                            << "top.bin"
                                            << "ссылка или файл";
}

void TestWindowAdd::destinationOutsideTheTargetRefused()
{
    QFETCH(bool, single);
    QFETCH(QString, fileDir);
    QFETCH(QString, name);
    QFETCH(QString, category);
    QFETCH(QString, inWarning);
    AddFixture f;
    f.makeOutsideCases();
    if (single)
        f.p->One->click();
    f.addRefused(f.scratch(fileDir), name, category, inWarning);
}

// What the undoing keeps when the category or the program folder was there before is the
// operations layer's (tst_programs); here the window's side of it.
void TestWindowAdd::failedCopyRemovesOnlyWhatItMade_data()
{
    QTest::addColumn<QStringList>("before"); // below the target folder
    QTest::addColumn<QStringList>("after");
    QTest::newRow("new category and program folder") << QStringList{} << QStringList{};
}

void TestWindowAdd::failedCopyRemovesOnlyWhatItMade()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    AddFixture f;
    makeTree(f.target, before);
    // A copy that fails half-way: it has made the program folder and a file in it.
    struct HalfCopy : shell::Shell {
        int fileOperation(shell::FileOperation &op) override
        {
            // Takes the destination from the request itself, so the leftover lands where the page
            // asked the copy to go. value(0) gives an empty string instead of failing if the list
            // is empty.
            makeFile(shell::fromShellList(*op.pTo).value(0) + "/part.bin", QByteArray("part"));
            // Any result other than 0 means failure to the page. This one stands for the user
            // cancelling, and the test expects no message box after it.
            return 1223; // cancelled
        }
        qintptr execute(const shell::ExecuteRequest &) override { return 0; }
    } shell;
    // The replacement is a local object and has to be taken out before the slot ends. No check
    // stands between the two setShell calls, because a failing QVERIFY or QCOMPARE returns at once
    // and would leave a pointer to a dead object.
    shell::setShell(&shell);
    f.fill(f.source + "/editor.exe", "Editor", "Games");
    f.add();
    shell::setShell(nullptr);
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QStringList left;
    for (const QByteArray &path : treeOf(QFile::encodeName(f.target)).keys())
        left << QString::fromUtf8(path);
    // An empty list means that part.bin, the program folder and the category folder are all gone
    // again.
    QCOMPARE(left, after);
    QCOMPARE(f.p->catalogue->entryCount(), 0);
    QCOMPARE(f.p->FileDir->text(), f.source + "/editor.exe"); // kept for another try
}

void TestWindowAdd::labelColoursAfterAdd_data()
{
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("text");
    // The count is in whole millions of bytes with the rest dropped: 3'000'000 is 3 and 999'999 is
    // 0. More than the capacity turns the label red, exactly the capacity turns it blue.
    QTest::newRow("above capacity: red") << "2" << qint64(3'000'000) << "#ff0000"
                                         << "3/2 Mb";
    QTest::newRow("at capacity: blue") << "3" << qint64(3'000'000) << "#0000ff"
                                       << "3/3 Mb";
    QTest::newRow("below: unchanged") << "4" << qint64(3'000'000) << "unchanged"
                                      << "3/4 Mb";
    // The whole numbers are compared, not the bytes: 999'999 bytes count as 0, which equals a
    // capacity of 0, so the label is blue and not red.
    QTest::newRow("capacity 0, a small add: blue") << "0" << qint64(999'999) << "#0000ff"
                                                   << "0/0 Mb";
    // "$" marks a hexadecimal number. The value 2 is used for the comparison, while the label
    // repeats the text as typed.
    QTest::newRow("hex capacity") << "$2" << qint64(3'000'000) << "#ff0000"
                                  << "3/$2 Mb";
}

void TestWindowAdd::labelColoursAfterAdd()
{
    QFETCH(QString, capacity);
    QFETCH(qint64, bytes);
    QFETCH(QString, colour);
    QFETCH(QString, text);
    AddFixture f(capacity);
    makeFile(f.scratch("src/Big/big.exe"), bytes);
    // Taken before Add because the normal colour depends on the platform's palette and cannot be
    // written into the table.
    const QColor before = labelColour(*f.p);
    f.fill(f.scratch("src/Big/big.exe"), "Big", "Games");
    f.add();
    QCOMPARE(f.p->Label4->text(), text);
    QCOMPARE(labelColour(*f.p).name(), colour == "unchanged" ? before.name() : colour);
}

void TestWindowAdd::invalidCapacityEndsAddAfterCopy()
{
    AddFixture f;
    // Set after page 3 has been reached, so the bad value is first met inside Add.
    f.form().page2->Size->setText("7x"); // as the folder picker may restore it
    f.fill(f.source + "/editor.exe", "Editor", "Games");
    f.add();
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("'7x' is not a valid integer value."));
    QVERIFY(QFileInfo(f.target + "/Games/Editor/editor.exe").isFile());
    // Shows the order inside Add: the copy and the category list come before the capacity is read,
    // the record and the emptying of the fields after it. The error therefore leaves the files and
    // "Games" in place, but no record.
    QCOMPARE(items(f.p->Cat), (QStringList{"Tools", "Games"}));
    QCOMPARE(f.p->catalogue->entryCount(), 0);
    QCOMPARE(f.p->Name->text(), QStringLiteral("Editor"));
    QCOMPARE(f.p->Label4->text(), QStringLiteral("0/700 Mb"));
}

namespace {

// Drags the paths onto the page's widget at `at`, as a file manager does; true when accepted.
bool dropOn(Page3Programs *page, QWidget *at, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // Looks up the widget really lying under the point, as a drag would. For a tree view that is
    // an inner widget and not the tree itself, so a page that handles drops on the outer widget
    // alone would be found out.
    const QPoint point = at->mapTo(page->window(), at->rect().center());
    QWidget *target = page->window()->childAt(point);
    const QPoint local = target->mapFrom(page->window(), point);
    // Sent where Qt would: the nearest widget that takes drops.
    while (target && !target->acceptDrops())
        target = target->parentWidget();
    if (!target)
        return false;
    QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Qt sends no drop to a widget that refused the enter event, so the helper stops here as well.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Gives work that was put off until after the drop a chance to run. Callers still wait with
    // QTRY_COMPARE, since the fields may be filled later than the drop is accepted.
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

} // namespace

void TestWindowAdd::droppingFillsTheProgram_data()
{
    QTest::addColumn<QString>("dropped");  // below the scratch folder
    QTest::addColumn<QString>("extraExe"); // a second program beside editor.exe, or ""
    QTest::addColumn<QString>("chosen");   // what the file dialog answers, or "" when not asked
    QTest::addColumn<QString>("fileDir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("many");
    QTest::newRow("file") << "src/Editor/editor.exe"
                          << ""
                          << ""
                          << "src/Editor/editor.exe"
                          << "Editor" << false;
    // With a single program in the folder there is nothing to choose, so no dialog answer is
    // prepared and the path is filled in directly.
    QTest::newRow("folder with one program") << "src/Editor"
                                             << ""
                                             << ""
                                             << "src/Editor/editor.exe"
                                             << "Editor" << true;
    // "setup.EXE" makes a second candidate although its extension is in capitals, so the dialog
    // has to ask. The name stays "Editor" because it comes from the folder, not from the chosen
    // file.
    QTest::newRow("folder with two asks") << "src/Editor"
                                          << "setup.EXE"
                                          << "src/Editor/setup.EXE"
                                          << "src/Editor/setup.EXE"
                                          << "Editor" << true;
}

void TestWindowAdd::droppingFillsTheProgram()
{
    QFETCH(QString, dropped);
    QFETCH(QString, extraExe);
    QFETCH(QString, chosen);
    QFETCH(QString, fileDir);
    QFETCH(QString, name);
    QFETCH(bool, many);
    AddFixture f;
    if (!extraExe.isEmpty())
        makeFile(f.source + "/" + extraExe, "MZ");
    // One is set first so that the folder rows prove a switch to Many; the file row has to end in
    // One.
    f.p->One->setChecked(true);
    if (!chosen.isEmpty())
        FileOpenDialog::setNextAnswer(f.scratch(chosen));
    // On the path field itself, and on the tree: both reach the page.
    QVERIFY(dropOn(f.p, f.p->FileDir, {f.scratch(dropped)}));
    QTRY_COMPARE(f.p->FileDir->text(), QDir::toNativeSeparators(f.scratch(fileDir)));
    QCOMPARE(f.p->Name->text(), name);
    QCOMPARE(f.p->Many->isChecked(), many);
    if (!chosen.isEmpty())
        QCOMPARE(f.p->OpenDialog1->fileName(), f.scratch(chosen));

    // Emptied so that the wait after the next drop cannot succeed on the text left by the previous
    // one. The dialog's answer is set anew too, as each drop of this row opens it again.
    f.p->FileDir->clear();
    if (!chosen.isEmpty())
        FileOpenDialog::setNextAnswer(f.scratch(chosen));
    QVERIFY(dropOn(f.p, f.p->TreeView1, {f.scratch(dropped)}));
    QTRY_COMPARE(f.p->FileDir->text(), QDir::toNativeSeparators(f.scratch(fileDir)));

    // On a field that takes typed text: the file, not its address, as the text.
    f.p->FileDir->clear();
    f.p->Name->clear();
    if (!chosen.isEmpty())
        FileOpenDialog::setNextAnswer(f.scratch(chosen));
    QVERIFY(dropOn(f.p, f.p->Name, {f.scratch(dropped)}));
    QTRY_COMPARE(f.p->FileDir->text(), QDir::toNativeSeparators(f.scratch(fileDir)));
    QCOMPARE(f.p->Name->text(), name);
}

void TestWindowAdd::droppingRefusedWhereOpenFileIs()
{
    AddFixture f;
    // Two at once: which one is meant is not clear.
    QVERIFY(!dropOn(f.p, f.p->TreeView1, {f.source + "/editor.exe", f.source + "/data/level1.dat"}));
    // With copying off, OpenFile is off, and so is dropping.
    QTest::mouseClick(f.p->CopyDlg, Qt::LeftButton);
    QVERIFY(!f.p->OpenFile->isEnabled());
    QVERIFY(!dropOn(f.p, f.p->TreeView1, {f.source + "/editor.exe"}));
    // Lets any delayed filling happen first; without this the empty field could simply mean that
    // the page had not got round to it.
    QCoreApplication::processEvents();
    QCOMPARE(f.p->FileDir->text(), QString());
}

void TestWindowAdd::openFileSuggestsName()
{
    AddFixture f;
    FileOpenDialog::setNextAnswer(f.source + "/editor.exe");
    f.clickButton("OpenFile");
    // Shown as the system writes paths: with "\" on Windows.
    QCOMPARE(f.p->FileDir->text(), QDir::toNativeSeparators(f.source + "/editor.exe"));
    QCOMPARE(f.p->Name->text(), QStringLiteral("Editor"));
    // Cancelled: the name follows the field as it is.
    f.p->Name->setText("Mine");
    // Cancelling does not protect a name typed by hand: "Mine" is replaced by the suggestion for
    // the path still in the field, and an empty path gives an empty name.
    FileOpenDialog::setNextAnswer(std::nullopt);
    f.clickButton("OpenFile");
    QCOMPARE(f.p->Name->text(), QStringLiteral("Editor"));
    f.p->FileDir->clear();
    FileOpenDialog::setNextAnswer(std::nullopt);
    f.clickButton("OpenFile");
    QCOMPARE(f.p->Name->text(), QString());
}

void TestWindowAdd::realQuestionBoxAnswered()
{
    AddFixture f;
    // From here on a real modal box opens instead of being recorded, so there is no queued answer
    // and the test has to press a key itself.
    MessageBoxes::setHeadless(false);
    f.fill("", "Editor", "Games");
    // Started before Add because the click blocks while the box is open. The timer fires inside
    // the box's own event loop and waits there until the box is the active modal widget.
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); // Escape answers No
    });
    f.add();
    // Restores the switch before the checks, since a failing check leaves the slot at once and
    // real boxes would stay turned on.
    MessageBoxes::setHeadless(true);
    QCOMPARE(f.p->Name->text(), QStringLiteral("Editor"));
    QCOMPARE(f.p->catalogue->entryCount(), 0);
}

// Makes a main function with a QApplication, which widgets need. The moc output is included after
// it because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestWindowAdd)
#include "tst_window_add.moc"
