// The main window's frame and page flow: start-up, Next and Back, the refused page changes,
// the list and Size files beside the executable.
#include "appfiles/appfiles.h"
#include "catalogue/view/catalogueview.h"
#include "base/error.h"
#include "testsupport.h"
#include "wizard/page2target.h"
#include "wizard/page3programs.h"
#include "wizard/page4options.h"
#include "wizard/page5finish.h"
#include "wizard/pagecontainer.h"
#include "wizardfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QWheelEvent>

using namespace quenlo;
using namespace quenlo::testing;

// Each test opens its own window through WizardFixture and judges it from outside: by the page
// number, the string of shown buttons, the message boxes MessageBoxes collects, and the bytes of
// the files in the application folder. An answer is queued before the step that raises the
// message, since the box comes up inside that step. Qt Test calls a test with a _data partner once
// for each row.
class TestWindowFrame : public QObject {
    Q_OBJECT
private slots:
    void startsOnPageOne();
    void nextAndBackShowTheirButtons();
    void tabChangesAreRefused_data();
    void tabChangesAreRefused();
    void refusalsLeaveTabsRefused();
    void capacityErrorThenNextWorks();
    void sizeWrittenOnLeavingPage4_data();
    void sizeWrittenOnLeavingPage4();
    void sizeNotWritableKeepsPage4();
    void enterMovesFocusOnly();
    void tabVisitsPageThenButtons();
    void pagesBuiltWhenFirstReached();
    void tabOrderOfLaterPages_data();
    void tabOrderOfLaterPages();
    void listLoadedAndSavedOnClose();
    void listKeptWhenPage3NeverShown();
    void missingListReportedAndCreatedAtClose();
    void listNotWritableAtCloseStillEnds();
};

void TestWindowFrame::startsOnPageOne()
{
    WizardFixture f;
    TForm1 &form = f.open();
    QCOMPARE(form.windowTitle(), QStringLiteral("Quenlo v1.1"));
    QCOMPARE(form.size(), QSize(538, 390));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(f.page(), 1);
    QCOMPARE(f.buttons(), QStringLiteral("N"));
    // Read against the window's 538 by 390, the tab control runs past the right edge, and its
    // lower edge is at -4 + 352 = 348, 12 pixels above the buttons.
    QCOMPARE(form.Tab->geometry(), QRect(-1, -4, 640, 352));
    QCOMPARE(form.Tab->page(0)->mapTo(form.Tab, QPoint(0, 0)), QPoint(4, 24));
    QCOMPARE(form.Next->geometry(), QRect(320, 360, 75, 25));
    QCOMPARE(form.Prev->geometry(), QRect(176, 360, 75, 25));
    QCOMPARE(form.Finish->geometry(), QRect(456, 360, 75, 25));
    QStringList tabs;
    for (int i = 0; i < form.Tab->tabBar()->count(); ++i)
        tabs << form.Tab->tabBar()->tabText(i);
    QCOMPARE(tabs, (QStringList{"1", "2", "3", "4", "5"}));
    const QStringList lines = form.Memo1->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QStringLiteral("Добро пожаловать в программу Quenlo v1.1!!"));
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[2],
             QStringLiteral("С помощью этой программы вы сможите создать подготовленную папку с нужными вам "));
    QCOMPARE(lines[6], QStringLiteral("Более полная документация находиться в файле README.TXT"));
    QVERIFY(form.Memo1->isReadOnly());
    QCOMPARE(form.Memo1->focusPolicy(), Qt::NoFocus);
    QVERIFY(MessageBoxes::takeShown().isEmpty());
}

// Reads the buttons on a trip from page 1 to 5 and back. The closing Next from page 1 shows that
// Back, hidden there, appears a second time.
void TestWindowFrame::nextAndBackShowTheirButtons()
{
    WizardFixture f;
    f.open();
    f.next();
    QCOMPARE(f.page(), 2);
    QCOMPARE(f.buttons(), QStringLiteral("BN"));
    f.reachPage3(f.scratch("Disc"), "700");
    QCOMPARE(f.buttons(), QStringLiteral("BN"));
    f.next();
    QCOMPARE(f.page(), 4);
    QCOMPARE(f.buttons(), QStringLiteral("BN"));
    f.next();
    QCOMPARE(f.page(), 5);
    QCOMPARE(f.buttons(), QStringLiteral("BF"));
    f.back();
    QCOMPARE(f.page(), 4);
    QCOMPARE(f.buttons(), QStringLiteral("BN"));
    f.back();
    f.back();
    QCOMPARE(f.page(), 2);
    f.back();
    QCOMPARE(f.page(), 1);
    QCOMPARE(f.buttons(), QStringLiteral("N"));
    f.next();
    QCOMPARE(f.buttons(), QStringLiteral("BN"));
    QVERIFY(!f.form().navigating());
}

// The word in a row picks a branch of the test's if chain. An unknown word ends in the last
// branch, so a new row needs its own branch.
void TestWindowFrame::tabChangesAreRefused_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse click") << "click";
    QTest::newRow("arrow key") << "key";
    QTest::newRow("wheel") << "wheel";
    QTest::newRow("program request") << "program";
}

void TestWindowFrame::tabChangesAreRefused()
{
    QFETCH(QString, how);
    WizardFixture f;
    TForm1 &form = f.open();
    QTabBar *bar = form.Tab->tabBar();
    // Connected before the attempt, because a change that is undone at once leaves page and index
    // as they were and shows up in the signal count alone.
    QSignalSpy changed(bar, &QTabBar::currentChanged);
    if (how == "click") {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    } else if (how == "key") {
        // Right and then Left would end on the first tab even if the keys worked, so for this row
        // the signal count is the check that tells.
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Right);
        QTest::keyClick(bar, Qt::Key_Left);
    } else if (how == "wheel") {
        // An angle of -120 is one notch of an ordinary wheel, turned towards the user, which a tab
        // bar takes as a step to the next tab.
        QWheelEvent wheel(bar->rect().center(), bar->mapToGlobal(bar->rect().center()), {}, {0, -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    } else {
        QVERIFY(!form.Tab->setCurrentIndex(2));
    }
    QCOMPARE(f.page(), 1);
    QCOMPARE(bar->currentIndex(), 0);
    QCOMPARE(changed.count(), 0); // never showed another page, not even for a moment
}

// A refused Next must leave the window as it was: navigating() is false again, a click on tab 1
// still changes nothing, and Back still works.
void TestWindowFrame::refusalsLeaveTabsRefused()
{
    WizardFixture f;
    TForm1 &form = f.open();
    f.next();
    form.page2->CrDir->setText(QString()); // no root: refused with its message
    MessageBoxes::queueAnswer(MsgAnswer::Cancel);
    f.next();
    QCOMPARE(f.page(), 2);
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Неправильная директория!"));
    QVERIFY(!form.navigating());
    QTest::mouseClick(form.Tab->tabBar(), Qt::LeftButton, {}, form.Tab->tabBar()->tabRect(0).center());
    QCOMPARE(f.page(), 2);
    f.back();
    QCOMPARE(f.page(), 1);
}

// Here a failed conversion refuses the move: abc is no integer, so the error display speaks and
// page 2 stays. The error must not leave navigating() set, and Next must work once the number is
// right.
void TestWindowFrame::capacityErrorThenNextWorks()
{
    WizardFixture f;
    TForm1 &form = f.open();
    f.next();
    form.page2->CrDir->setText(f.scratch("Disc"));
    form.page2->Size->setText("abc");
    f.next();
    QCOMPARE(f.page(), 2);
    auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].errorDisplay);
    QCOMPARE(shown[0].caption, QStringLiteral("Quenlo"));
    QCOMPARE(shown[0].text, QStringLiteral("'abc' is not a valid integer value."));
    QVERIFY(!form.navigating());
    QTest::mouseClick(form.Tab->tabBar(), Qt::LeftButton, {}, form.Tab->tabBar()->tabRect(2).center());
    QCOMPARE(f.page(), 2);
    form.page2->Size->setText("700");
    f.next();
    QCOMPARE(f.page(), 3);
}

// The text goes into the file as typed, with CR LF added. $2BC is 700 in hexadecimal (2 * 256 + 11
// * 16 + 12), yet the file must hold $2BC and not 700.
void TestWindowFrame::sizeWrittenOnLeavingPage4_data()
{
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("700") << "700" << QByteArray("700\r\n");
    QTest::newRow("hex as typed") << "$2BC" << QByteArray("$2BC\r\n");
}

void TestWindowFrame::sizeWrittenOnLeavingPage4()
{
    QFETCH(QString, capacity);
    QFETCH(QByteArray, bytes);
    WizardFixture f;
    TForm1 &form = f.open();
    f.reachPage3(f.scratch("Disc"), capacity);
    f.next();
    // readBytes has a marker of its own for an absent file, so this shows that the move from page
    // 3 to 4 writes nothing.
    QCOMPARE(readBytes(f.appDir() + "Size"), QByteArray("<missing>"));
    f.next();
    QCOMPARE(readBytes(f.appDir() + "Size"), bytes);
    // Unchecked when written: an empty field gives only CR LF.
    f.back();
    // The field belongs to page 2, but leaving page 4 reads it anew, so a change made after page 2
    // was passed still reaches the file.
    form.page2->Size->setText(QString());
    f.next();
    QCOMPARE(f.page(), 5);
    QCOMPARE(readBytes(f.appDir() + "Size"), QByteArray("\r\n"));
}

void TestWindowFrame::sizeNotWritableKeepsPage4()
{
    WizardFixture f;
    writeBytes(f.appDir() + "Size", "650\r\n");
    QFile::setPermissions(f.appDir() + "Size", QFile::ReadOwner);
    TForm1 &form = f.open();
    f.reachPage3(f.scratch("Disc"), "700");
    f.next();
    f.next();
    QCOMPARE(f.page(), 4);
    // The failed write keeps page 4, but the buttons are already those of page 5, and going back
    // to page 3 leaves them at BF as well.
    QCOMPARE(f.buttons(), QStringLiteral("BF"));
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("File access denied."));
    QVERIFY(!form.navigating());
    QCOMPARE(readBytes(f.appDir() + "Size"), QByteArray("650\r\n"));
    f.back();
    QCOMPARE(f.page(), 3);
    QCOMPARE(f.buttons(), QStringLiteral("BF"));
}

// Enter has a path of its own: from CrDir to Size, passing over Create, and from Size to Next,
// passing over Prev, though the Tab key visits both. Shift does not turn the direction round, and
// Next is focused but not pressed.
void TestWindowFrame::enterMovesFocusOnly()
{
    WizardFixture f;
    TForm1 &form = f.open();
    form.activateWindow();
    f.next();
    form.page2->CrDir->setFocus();
    QTest::keyClick(form.page2->CrDir, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), form.page2->Size);
    QTest::keyClick(form.page2->Size, Qt::Key_Enter, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), form.Next);
    QCOMPARE(f.page(), 2);
    QVERIFY(MessageBoxes::takeShown().isEmpty());
}

void TestWindowFrame::tabVisitsPageThenButtons()
{
    WizardFixture f;
    TForm1 &form = f.open();
    form.activateWindow();
    f.next();
    form.page2->CrDir->setFocus();
    QStringList visited;
    // The name is taken before the key is sent, so six rounds give the starting field and five
    // steps; CrDir at the end shows that the round has closed.
    for (int i = 0; i < 6; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Disabled controls are passed over; the tab strip never takes the focus.
    QCOMPARE(visited, (QStringList{"CrDir", "Create", "Size", "Prev", "Next", "CrDir"}));
}

void TestWindowFrame::pagesBuiltWhenFirstReached()
{
    WizardFixture f;
    TForm1 &form = f.open();
    for (int index = 1; index < 5; ++index)
        QVERIFY(!form.Tab->isBuilt(index));
    QVERIFY(!form.findChild<QLineEdit *>("CrDir"));

    f.next();
    QVERIFY(form.Tab->isBuilt(1));
    QVERIFY(form.page2->CrDir->isVisible());
    QCOMPARE(form.page2.get(), form.Tab->page(1));
    QVERIFY(!form.Tab->isBuilt(2));

    // Reaching a page from code builds that page alone, hidden, with its handlers tied.
    QPushButton *folder = form.page5->Folder;
    QVERIFY(form.Tab->isBuilt(4));
    QVERIFY(!form.Tab->isBuilt(2));
    QVERIFY(!form.Tab->isBuilt(3));
    QVERIFY(!folder->isVisible());
    QCOMPARE(form.findChild<QPushButton *>("Folder"), folder);
    QCOMPARE(form.Tab->page(4), static_cast<QWidget *>(form.page5.get()));
    QCOMPARE(f.page(), 2);
    // Add answers though its page has never shown.
    form.page3->Add->click();
    const auto shown = MessageBoxes::takeShown();
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown[0].text.startsWith(QStringLiteral("Директория программы не заполнена. Продолжить?")));
}

void TestWindowFrame::tabOrderOfLaterPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("builtEarly");
    for (int page : {3, 4, 5}) {
        QTest::addRow("page %d built when shown", page) << page << false;
        QTest::addRow("page %d built by code first", page) << page << true;
    }
}

// Sends Tab until the focus is back on the button where it began, then compares the stops with the
// page's own controls. Qt links widgets in the order they are created, so pages built as 5, 4, 3
// must still give the same round as pages built when shown.
void TestWindowFrame::tabOrderOfLaterPages()
{
    QFETCH(int, page);
    QFETCH(bool, builtEarly);
    WizardFixture f;
    TForm1 &form = f.open();
    form.activateWindow();
    if (builtEarly) {
        // In the reverse order, while page 1 shows.
        form.page5.get();
        form.page4.get();
        form.page3.get();
    }
    f.reachPage3(f.scratch("Disc"), "700");
    for (int at = 3; at < page; ++at)
        f.next();
    QCOMPARE(f.page(), page);
    QWidget *shown = form.Tab->page(page - 1);

    // From the button below the pages round to it again: the page's controls, then Back.
    QPushButton *start = page == 5 ? form.Finish : form.Next;
    start->setFocus(Qt::TabFocusReason);
    // The limit of 40 stops ends the loop when the focus gets caught elsewhere; the comparison
    // after it then fails instead of the test hanging.
    QList<QWidget *> visited;
    do {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    } while (visited.last() != start && visited.size() < 40);
    QCOMPARE(visited.last(), start);
    visited.removeLast();
    // One page control and Prev are the least that may be left, which keeps takeLast() and first()
    // below from running on an empty list.
    QVERIFY(visited.size() >= 2);
    QCOMPARE(visited.takeLast(), form.Prev);
    for (QWidget *control : visited)
        QVERIFY2(shown->isAncestorOf(control), qPrintable(control->objectName()));
    QCOMPARE(visited.first(), page == 4   ? static_cast<QWidget *>(form.page4->TXT)
                              : page == 5 ? static_cast<QWidget *>(form.page5->Folder)
                                          : static_cast<QWidget *>(form.page3->TreeView1));
    if (page == 5 && form.page5->Image) {
        QStringList names;
        for (QWidget *control : visited)
            names << control->objectName();
        QCOMPARE(names, (QStringList{"Folder", "Image", "Burn"}));
    }
}

// LF, CR LF and a lone CR each end a line, and a zero byte ends the whole text: Games, Games, Игры
// (c8 e3 f0 fb in Windows-1251) and To are read, while ols and Lost are dropped. Duplicates stay.
// Closing writes the entries back with CR LF after each, New included.
void TestWindowFrame::listLoadedAndSavedOnClose()
{
    WizardFixture f;
    TForm1 &form = f.open(QByteArrayLiteral("Games\nGames\r\n\xc8\xe3\xf0\xfb\rTo\0ols\r\nLost"));
    QCOMPARE(form.page3->Cat->count(), 4);
    QCOMPARE(form.page3->Cat->itemText(2), QStringLiteral("Игры"));
    form.page3->Cat->addItem("New");
    QSignalSpy closed(&form, &TForm1::closed);
    form.close();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(readBytes(f.appDir() + "list"), QByteArray("Games\r\nGames\r\n\xc8\xe3\xf0\xfb\r\nTo\r\nNew\r\n"));
}

// Closing must save the list without building page 3 to hold it. The lone LF comes back as CR LF,
// which proves that the file was really written.
void TestWindowFrame::listKeptWhenPage3NeverShown()
{
    WizardFixture f;
    TForm1 &form = f.open(QByteArrayLiteral("Games\nTools"));
    form.close();
    QVERIFY(!form.Tab->isBuilt(2));
    QCOMPARE(readBytes(f.appDir() + "list"), QByteArray("Games\r\nTools\r\n"));
}

void TestWindowFrame::missingListReportedAndCreatedAtClose()
{
    WizardFixture f;
    // std::nullopt leaves the list file out. The message is collected before page3 is touched, so
    // it comes from opening the window, not from building that page.
    TForm1 &form = f.open(std::nullopt);
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].errorDisplay);
    QCOMPARE(shown[0].text, QStringLiteral("Cannot open file \"%1\". %2.")
                                .arg(QDir::toNativeSeparators(f.appDir() + "list"), systemErrorText(ENOENT)));
    QCOMPARE(form.page3->Cat->count(), 0);
    form.close();
    // An empty result differs from the marker for an absent file, so a list of no bytes was
    // created.
    QCOMPARE(readBytes(f.appDir() + "list"), QByteArray());
}

// A failed save must not keep the window open: it is reported once, the window closes, and the
// file keeps its old content, without Tools.
void TestWindowFrame::listNotWritableAtCloseStillEnds()
{
    WizardFixture f;
    TForm1 &form = f.open("Games\r\n");
    FolderBlock block(f.appDir());
    if (!block.held())
        QSKIP("cannot keep the folder's files from being replaced here");
    QSignalSpy closed(&form, &TForm1::closed);
    form.page3->Cat->addItem("Tools");
    form.close();
    block.release();
    QCOMPARE(closed.count(), 1);
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(
                 QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(f.appDir() + "list"))),
             qPrintable(shown[0].text));
    QCOMPARE(readBytes(f.appDir() + "list"), QByteArray("Games\r\n"));
}

QTEST_MAIN(TestWindowFrame)
#include "tst_window_frame.moc"
