// Whole runs of the program as a person makes them: start-up, a folder prepared from the first
// page to the closed window, and that folder reopened in a later run.
#include "app/startup.h"
#include "ui/messagebox.h"
#include "catalogue/catalogue.h"
#include "picker/topendir.h"
#include "appdriver.h"
#include "apprunfolders.h"
#include "testsupport.h"
#include "wizard/filedialogs.h"
#include "wizard/page2target.h"
#include "wizard/page3programs.h"
#include "wizard/pagecontainer.h"
#include "wizard/tform1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace quenlo;
using namespace quenlo::testing;

// Each test writes its files first, then starts the program, drives it through its windows and
// compares what is shown and what is on disk. The order matters, as the list is read during the
// start. The folders come from the private base, which stands second because moc needs QObject to
// be the first base.
class TestAppRun : public QObject, private AppRunFolders {
    Q_OBJECT
private slots:
    void init() { startRun(); }
    void cleanup() { endRun(); }

    void startsInOrder();
    void typicalRunFromFirstPageToClosedWindow();
    void preparedFolderReopened();
    void pickerWhileOnPage3ChangesTreeOnly();
};

void TestAppRun::startsInOrder()
{
    auto windows = startQuenlo();
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Quenlo"));
    // The missing list was reported while no window was shown yet.
    const auto shown = MessageBoxes::takeShown();
    // No list was written for this test, so exactly one message is expected.
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(app("list"))));
    QVERIFY(!windows->form->isVisible());
    QVERIFY(!windows->openDir->isVisible());
    windows->form->show();
    QCOMPARE(page(*windows->form), 1);
    QVERIFY(!windows->openDir->isVisible());
}

void TestAppRun::typicalRunFromFirstPageToClosedWindow()
{
    // Only Tools is known at first. The category typed later, Games, is new, and must be found
    // added to this file at the end.
    writeBytes(app("list"), "Tools\r\n");
    makeFile(app("EXE/Autorun.exe"), "MZ launcher");
    makeFile(scratch("Games/Editor/editor.exe"), QByteArray(1'500'000, 'e'));
    makeFile(scratch("Games/Editor/help/readme.txt"), "help");
    const QString disc = scratch("Disc");

    auto windows = startQuenlo();
    TForm1 &form = *windows->form;
    form.show();
    // Connected before Finish is pressed, as a spy counts only the signals sent after it is made.
    QSignalSpy closed(&form, &TForm1::closed);

    click(&form, "Next");
    form.page2->CrDir->setText(disc);
    form.page2->Size->setText("700");
    click(&form, "Next");
    QCOMPARE(page(form), 3);
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/700 Mb"));

    addProgram(form, picked("Games/Editor/editor.exe"), "Games");
    // The program's 1 500 000 bytes and the four of its help file read as 1, not 2.
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("1/700 Mb"));
    click(&form, "Next");
    click(&form, "Next");
    QCOMPARE(page(form), 5);
    click(&form, "Finish");

    // No step of the whole run may have raised a message.
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(closed.count(), 1);
    // Hidden entries are included and the list is exact, so a leftover temporary file would fail
    // here.
    QCOMPARE(QDir(disc).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             (QStringList{"AutoRun.inf", "Autorun.exe", "Files.txt", "Games"}));
    QCOMPARE(readBytes(disc + "/Files.txt"), QByteArray("Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n"));
    QCOMPARE(readBytes(disc + "/AutoRun.inf"), QByteArray("[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=ICON.ICO\r\n"));
    QCOMPARE(readBytes(disc + "/Autorun.exe"), QByteArray("MZ launcher"));
    QCOMPARE(readBytes(disc + "/Games/Editor/editor.exe"), QByteArray(1'500'000, 'e'));
    QCOMPARE(readBytes(disc + "/Games/Editor/help/readme.txt"), QByteArray("help"));
    QCOMPARE(readBytes(app("list")), QByteArray("Tools\r\nGames\r\n"));
    QCOMPARE(readBytes(app("Size")), QByteArray("700\r\n"));
    // Only files are listed, so the EXE folder made above does not appear.
    QCOMPARE(QDir(appDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"Size", "list"}));
}

void TestAppRun::preparedFolderReopened()
{
    // A folder prepared in an earlier run.
    const QString disc = scratch("Disc");
    // Three lines, which the catalogue counts as 3 entries further down: the program, its path and
    // its serial number.
    makeFile(disc + "/Files.txt", "Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n");
    // Shown as 2 of 650 on page 3, so files already in the folder count as used.
    makeFile(disc + "/Games/Editor/editor.exe", QByteArray(2'000'000, 'e'));
    makeFile(disc + "/AutoRun.inf", "[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=ICON.ICO\r\n");
    writeBytes(app("list"), "Games\r\n");
    writeBytes(app("Size"), "650\r\n");
    makeFile(scratch("Chess/chess.exe"), "chess");

    auto windows = startQuenlo();
    TForm1 &form = *windows->form;
    TOpenDir &picker = *windows->openDir;
    form.show();
    click(&form, "Next");
    form.page2->Browse->click();
    click(&form, "Open");
    QVERIFY(picker.isVisible());
    picker.setCurrentFolder(disc);
    // Searched from the picker, since the main window has an "Open" of its own.
    click(&picker, "Open");
    QVERIFY(!picker.isVisible());
    QCOMPARE(form.page2->BrDir->text(), disc);
    QCOMPARE(form.page2->Size->text(), QStringLiteral("650"));
    QCOMPARE(form.page3->catalogue->entryCount(), 3);

    click(&form, "Next");
    QCOMPARE(form.targetDir(), disc);
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("2/650 Mb"));
    addProgram(form, picked("Chess/chess.exe"), "Games");
    click(&form, "Next");
    click(&form, "Next");
    click(&form, "Finish");
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    // Chess was added last but stands before Editor, and the older entry is kept unchanged.
    QCOMPARE(readBytes(disc + "/Files.txt"), QByteArray("Chess\r\n\tGames\\Chess\\chess.exe\r\n\tNo Serial\r\n"
                                                        "Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n"));
    QCOMPARE(readBytes(disc + "/Games/Chess/chess.exe"), QByteArray("chess"));
}

// The target is fixed on leaving page 2. A folder opened afterwards changes the fields of page 2
// and the tree, but neither the target nor the used space shown.
void TestAppRun::pickerWhileOnPage3ChangesTreeOnly()
{
    const QString disc = scratch("Prepared");
    makeFile(disc + "/Files.txt", "A\r\n\tB\r\n");
    writeBytes(app("list"), "");
    // Eight digits, to show that a size set by the program is kept whole.
    writeBytes(app("Size"), "12345678\r\n");
    auto windows = startQuenlo();
    TForm1 &form = *windows->form;
    form.show();
    click(&form, "Next");
    form.page2->CrDir->setText(scratch("New"));
    form.page2->Size->setText("700");
    click(&form, "Next");
    QCOMPARE(page(form), 3);
    // Read before the picker is used, to compare with afterwards.
    const QString label = form.page3->Label4->text();

    windows->openDir->setCurrentFolder(disc);
    windows->openDir->OpenClick();
    QCOMPARE(form.page2->BrDir->text(), disc); // though Create mode keeps it disabled
    QVERIFY(!form.page2->BrDir->isEnabled());
    QCOMPARE(form.page2->Size->text(), QStringLiteral("12345678")); // not cut to four characters
    // One entry for each of the two lines in Files.txt.
    QCOMPARE(form.page3->catalogue->entryCount(), 2);
    QCOMPARE(form.page3->Label4->text(), label);
    QCOMPARE(form.targetDir(), scratch("New"));
    QCOMPARE(page(form), 3);
}

QTEST_MAIN(TestAppRun)
#include "tst_app_run.moc"
