// Removing programs and the tree's commands: nothing outside the selected program's own folder
// is ever deleted.
#include "catalogue/catalogue.h"
#include "catalogue/view/catalogueview.h"
#include "removefixture.h"
#include "shelltree.h"
#include "testsupport.h"
#include "wizard/page2target.h"
#include "wizard/page3programs.h"
#include "wizardfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QContextMenuEvent>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// Reads the palette role that labelColourAfterDelete() sets to red, so the two must name the same
// role.
QColor labelColour(const Page3Programs &p)
{
    return p.Label4->palette().color(QPalette::WindowText);
}

} // namespace

// The tests build a catalogue and a target folder through a fixture, put files below f.target,
// select an entry by its number, press Del and then compare three things: the messages shown, the
// files on the disc and the entries left. In kTwoGames a program takes three entries, its name,
// its path and its serial: Chess is 0 to 2, Editor 3 to 5 and Calc 6 to 8.
class TestWindowRemove : public QObject {
    Q_OBJECT
private slots:
    void lastProgramOfCategoryTakesTheCategory();
    void controlsAsDesigned();
    void nothingSelectedDoesNothing();
    void categoryWithAnotherProgramStays();
    void keyOnDelTakesOneProgramOnly();
    void withoutFilesOnlyTheEntryGoes();
    void lastEntryGivesInvalidIndex();
    void notAProgramRecordTouchesNoFile_data();
    void notAProgramRecordTouchesNoFile();
    void onlyTheProgramsOwnFolderGoes_data();
    void onlyTheProgramsOwnFolderGoes();
    void failedDeleteKeepsTheEntry();
    void entryInOtherCaseFindsTheFolder_data();
    void entryInOtherCaseFindsTheFolder();
    void labelColourAfterDelete_data();
    void labelColourAfterDelete();
    void invalidCapacityKeepsEntryAfterFilesGo();
    void clearAskedFirst_data();
    void clearAskedFirst();
    void expandAndCollapseAll();
    void rightClickOpensMenu();
};

void TestWindowRemove::controlsAsDesigned()
{
    RemoveFixture f("");
    QCOMPARE(f.p->Del->text(), QStringLiteral("Удалить"));
    QCOMPARE(f.p->Del->geometry(), QRect(0, 296, 75, 25));
    QCOMPARE(f.p->DelCh->text(), QStringLiteral("Удалить файлы программы"));
    QVERIFY(f.p->DelCh->isChecked());
    QStringList menu;
    // Object names and captions are joined into one list, so a moved, added or missing menu item
    // fails as well as a changed caption.
    for (QAction *a : f.p->PopupMenu1->actions())
        menu << a->objectName() + "=" + a->text();
    QCOMPARE(menu, (QStringList{"N3=Развернуть все", "N4=Свернуть все", "N2=Очистить"}));
}

void TestWindowRemove::nothingSelectedDoesNothing()
{
    RemoveFixture f(kTwoGames);
    makeFile(f.target + "/Games/Chess/chess.exe", 10);
    // Clearing the selection leaves the current index where it was, so both are reset: otherwise
    // Del could still find a current program.
    f.p->TreeView1->clearSelection();
    f.p->TreeView1->setCurrentIndex(QModelIndex());
    f.del();
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(f.p->catalogue->entryCount(), 9);
    QVERIFY(QFileInfo::exists(f.target + "/Games/Chess/chess.exe"));
}

void TestWindowRemove::categoryWithAnotherProgramStays()
{
    RemoveFixture f(kTwoGames);
    makeFile(f.target + "/Games/Chess/chess.exe", 10);
    makeFile(f.target + "/Games/Editor/editor.exe", 10);
    // Entry 0 is the name entry of Chess, which stands for the whole program.
    f.select(0);
    f.del();
    // The whole folder has to go, not just the recorded exe; Games itself stays, because Editor is
    // still in it.
    QVERIFY(!QFileInfo::exists(f.target + "/Games/Chess"));
    QVERIFY(QFileInfo::exists(f.target + "/Games/Editor/editor.exe"));
    // The three entries of Chess are gone, so Editor has moved up from entry 3 to entry 0.
    QCOMPARE(f.p->catalogue->text(f.p->catalogue->entryAt(0)), QStringLiteral("Editor"));
}

void TestWindowRemove::entryInOtherCaseFindsTheFolder_data()
{
    QTest::addColumn<QStringList>("folders"); // below Games, each holding chess.exe
    QTest::addColumn<bool>("found");
    QTest::newRow("one folder answers") << QStringList{"Chess"} << true;
    // Both folders match the recorded chess when case is ignored, and neither matches it exactly,
    // so there is no single answer to delete.
    QTest::newRow("two answer: refused, the record stays") << QStringList{"Chess", "CHESS"} << false;
}

// The record says GAMES\chess, the disc holds Games/Chess: Windows would find it, and so does
// Delete; the record never goes while its files stay.
void TestWindowRemove::entryInOtherCaseFindsTheFolder()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, found);
    // The category differs in case as well as the program folder, so the search has to ignore case
    // at both levels of the path.
    RemoveFixture f("Chess\r\n\tGAMES\\chess\\chess.exe\r\n\tNo Serial\r\n"
                    "Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n");
    for (const QString &folder : folders)
        makeFile(f.target + "/Games/" + folder + "/chess.exe", 10);
    makeFile(f.target + "/Games/Editor/editor.exe", 10);
    // Counts the folders really made. With Chess and CHESS beside Editor there should be 3; where
    // case is not told apart the two fall together and only 2 are there, so the row cannot be
    // tried.
    if (QDir(f.target + "/Games").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() != folders.size() + 1)
        QSKIP("this file system does not tell these names apart");
    f.select(0);
    f.del();
    const auto shown = MessageBoxes::takeShown();
    // With two candidates neither may lose its file: deleting just one of them would also be
    // wrong.
    for (const QString &folder : folders)
        QCOMPARE(QFileInfo::exists(f.target + "/Games/" + folder + "/chess.exe"), !found);
    QVERIFY(QFileInfo::exists(f.target + "/Games/Editor/editor.exe"));
    // Entry 0 shows whether the record went: Editor moves up when it did, and Chess is still first
    // when it did not.
    QCOMPARE(f.p->catalogue->text(f.p->catalogue->entryAt(0)),
             found ? QStringLiteral("Editor") : QStringLiteral("Chess"));
    if (found) {
        QVERIFY(shown.isEmpty());
        return;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Warning"));
    // The warning has to name both candidates, in the order CHESS, Chess, and say that the record
    // was kept.
    QVERIFY2(shown[0].text.contains(QStringLiteral("(CHESS, Chess)")) && shown[0].text.contains("Запись оставлена"),
             qPrintable(shown[0].text));
}

// The next program becomes selected, but the focus leaves Del: a second key press deletes nothing.
// (Space here; Enter presses a button through the application's key filter, which does the same.)
void TestWindowRemove::keyOnDelTakesOneProgramOnly()
{
    const auto key = Qt::Key_Space;
    RemoveFixture f(kTwoGames);
    makeFile(f.target + "/Games/Chess/chess.exe", 10);
    makeFile(f.target + "/Games/Editor/editor.exe", 10);
    // Only the active window has a focus widget, so the form is activated before Del is given the
    // focus.
    f.form().activateWindow();
    f.select(0);
    f.p->Del->setFocus();
    // The window system may activate the window late, so the focus is waited for and not checked
    // once.
    QTRY_COMPARE(QApplication::focusWidget(), f.p->Del);
    QTest::keyClick(f.p->Del, key);
    QTRY_VERIFY(!QFileInfo::exists(f.target + "/Games/Chess"));
    QCOMPARE(QApplication::focusWidget(), f.p->TreeView1);
    QCOMPARE(f.p->catalogue->text(f.p->TreeView1->currentIndex()), QStringLiteral("Editor"));
    // Sent to whatever has the focus now, as a real second key press would be, and not to Del by
    // name.
    QTest::keyClick(QApplication::focusWidget(), key);
    // Gives a delayed deletion time to happen; without the wait the checks below could pass too
    // early.
    QTest::qWait(100);
    QVERIFY(QFileInfo::exists(f.target + "/Games/Editor/editor.exe"));
    QCOMPARE(f.p->catalogue->entryCount(), 6);
    QVERIFY(MessageBoxes::takeShown().isEmpty());
}

void TestWindowRemove::withoutFilesOnlyTheEntryGoes()
{
    RemoveFixture f(kTwoGames);
    // 3'000'000 bytes are 3 Mb, enough to change the label if the folder were counted again. The
    // label must stay as it is, since no file goes.
    makeFile(f.target + "/Games/Chess/chess.exe", 3'000'000);
    const QString label = f.p->Label4->text();
    // The box starts checked, so one click switches the deletion of files off.
    f.p->DelCh->click();
    f.select(0);
    f.del();
    QVERIFY(QFileInfo::exists(f.target + "/Games/Chess/chess.exe"));
    QCOMPARE(f.p->catalogue->entryCount(), 6);
    QCOMPARE(f.p->Label4->text(), label);
}

void TestWindowRemove::lastEntryGivesInvalidIndex()
{
    RemoveFixture f(kTwoGames);
    makeFile(f.target + "/Tools/Calc/calc.exe", 10);
    // Entry 8 is the serial of Calc and the last entry of the tree. Entry 2 is a serial too and is
    // removed without a message, so it is the position that matters here, not the kind of entry.
    f.select(8);
    f.del();
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].errorDisplay);
    QCOMPARE(shown[0].text, QStringLiteral("Invalid index."));
    // The error comes before anything is taken out: all 9 entries and the file are still there.
    QCOMPARE(f.p->catalogue->entryCount(), 9);
    QVERIFY(QFileInfo::exists(f.target + "/Tools/Calc/calc.exe"));
}

void TestWindowRemove::notAProgramRecordTouchesNoFile_data()
{
    QTest::addColumn<QByteArray>("filesTxt");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("entriesLeft");
    // Only the selected entry goes, not the program around it: 9 - 1 = 8. The name entry stays and
    // simply has one child less.
    QTest::newRow("a path entry") << kTwoGames << 1 << 8;
    QTest::newRow("a serial entry") << kTwoGames << 2 << 8;
    // The second line has no tab, so it is a top-level entry beside Lonely and not its path,
    // though it reads like one. Removing Lonely must not take that path for its own.
    QTest::newRow("a program without children") << QByteArray("Lonely\r\nGames\\Chess\\chess.exe\r\n") << 0 << 1;
}

void TestWindowRemove::notAProgramRecordTouchesNoFile()
{
    QFETCH(QByteArray, filesTxt);
    QFETCH(int, selected);
    QFETCH(int, entriesLeft);
    RemoveFixture f(filesTxt);
    // The file exists in each row, so a path wrongly taken from a neighbouring entry would have
    // something to delete.
    makeFile(f.target + "/Games/Chess/chess.exe", 10);
    f.select(selected);
    f.del();
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QVERIFY(QFileInfo::exists(f.target + "/Games/Chess/chess.exe"));
    QCOMPARE(f.p->catalogue->entryCount(), entriesLeft);
}

void TestWindowRemove::onlyTheProgramsOwnFolderGoes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");   // "warning", "error" or "" (no message)
    QTest::addColumn<QString>("deleted"); // below the scratch folder, or ""
    const QString refused = "warning";
    // The folder to delete would be Games\Chess\sub, which lies within the folder of another
    // program.
    QTest::newRow("inside another program") << R"(Games\Chess\sub\x.exe)" << refused << "";
    QTest::newRow("another program's folder") << R"(Games\Chess\other.exe)" << refused << "";
    // Without the exe name only Games is left, and deleting it would take the other programs in it
    // too.
    QTest::newRow("a category shared with others") << R"(Games\x.exe)" << refused << "";
    // The first step already leaves the target folder; Victim lies beside it.
    QTest::newRow("out of the target with ..") << R"(..\Victim\Prog\x.exe)" << refused << "";
    // Games and the first .. cancel out, and the second .. leaves the target, so looking only at
    // the start of the path would not be enough.
    QTest::newRow("deep out with ..") << R"(Games\..\..\Victim\Prog\x.exe)" << refused << "";
    QTest::newRow("the target itself") << "x.exe" << refused << "";
    // Games and .. cancel out, which leaves the target folder itself.
    QTest::newRow("the target through ..") << R"(Games\..\x.exe)" << refused << "";
    // Cleaned up, this would be Cat\Prog, the very folder the last row may delete. It is refused
    // all the same: a name of . is not accepted even where it does no harm.
    QTest::newRow("a name of .") << R"(Cat\.\Prog\x.exe)" << refused << "";
    // The leading backslash makes the first name of the path empty.
    QTest::newRow("an empty name") << R"(\Cat\x.exe)" << refused << "";
    QTest::newRow("a file where a folder should be") << R"(top.bin\x.exe)" << refused << "";
    // The names are Games, "Chess;..", Victim and x.exe. The semicolon separates nothing and
    // "Chess;.." is no step upwards, so the path stays inside the target and ends in an error, not
    // in the refusal.
    QTest::newRow("a semicolon is only a name") << R"(Games\Chess;..\Victim\x.exe)"
                                                << "error"
                                                << "";
    QTest::newRow("its own folder") << R"(Cat\Prog\x.exe)"
                                    << ""
                                    << "Disc/Cat/Prog";
}

void TestWindowRemove::onlyTheProgramsOwnFolderGoes()
{
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QFETCH(QString, deleted);
    // Setting up and removing are separate steps: the POSIX tests put their links into the target
    // folder between the two.
    OwnFolderCase f(entry);
    f.removeFirstAndCompare(shown, deleted);
}

void TestWindowRemove::failedDeleteKeepsTheEntry()
{
    RemoveFixture f(kTwoGames);
    makeFile(f.target + "/Games/Chess/chess.exe", 2'000'000);
    makeFile(f.target + "/Games/Chess/locked/in.txt", 10);
    FolderBlock block(f.target + "/Games/Chess/locked");
    if (!block.held())
        QSKIP("this machine cannot keep a folder's files from being deleted");
    f.select(0);
    f.del();
    // The block has to be gone before the second f.del() below, which must be able to delete the
    // same folder.
    block.release();
    const auto boxes = MessageBoxes::takeShown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Cannot delete")), qPrintable(boxes[0].text));
    QVERIFY(QFileInfo::exists(f.target + "/Games/Chess/locked/in.txt"));
    QCOMPARE(f.p->catalogue->entryCount(), 9); // kept, to try again
    // Counted again: whatever went before the failure is no longer there.
    const bool bigLeft = QFileInfo::exists(f.target + "/Games/Chess/chess.exe");
    // The order in which the files of a folder are deleted is not fixed, so both results are
    // allowed: 2'000'000 bytes left give 2, the 10 bytes in locked alone give 0.
    QCOMPARE(f.p->Label4->text(), bigLeft ? QStringLiteral("2/700 Mb") : QStringLiteral("0/700 Mb"));

    // The entry was kept at its place, so the same selection tries again and now finishes the
    // removal.
    f.select(0);
    f.del();
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QVERIFY(!QFileInfo::exists(f.target + "/Games/Chess"));
    QCOMPARE(f.p->catalogue->entryCount(), 6);
}

void TestWindowRemove::labelColourAfterDelete_data()
{
    QTest::addColumn<qint64>("left");
    QTest::addColumn<QString>("colour");
    // The two rows are one byte apart. 1'999'999 bytes count as 1 whole Mb, which is below the
    // capacity of 2; 2'000'000 count as 2, which is not, and the red stays.
    QTest::newRow("below capacity: black") << qint64(1'999'999) << "#000000";
    QTest::newRow("at capacity: stays red") << qint64(2'000'000) << "#ff0000";
}

void TestWindowRemove::labelColourAfterDelete()
{
    QFETCH(qint64, left);
    QFETCH(QString, colour);
    // The second argument is the capacity; the tests that leave it out get 700.
    RemoveFixture f(kTwoGames, "2");
    makeFile(f.target + "/Games/Chess/chess.exe", 5'000'000);
    makeFile(f.target + "/Games/Editor/editor.exe", left);
    // The red is put on by hand, because what is tested is whether a deletion takes it away again.
    QPalette red = f.p->Label4->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    f.p->Label4->setPalette(red);
    f.select(0);
    f.del();
    QCOMPARE(labelColour(*f.p).name(), colour);
    // Whole Mb, rounded down: 1'999'999 bytes are shown as 1/2 Mb.
    QCOMPARE(f.p->Label4->text(), QStringLiteral("%1/2 Mb").arg(left / 1'000'000));
}

void TestWindowRemove::invalidCapacityKeepsEntryAfterFilesGo()
{
    RemoveFixture f(kTwoGames);
    makeFile(f.target + "/Games/Chess/chess.exe", 10);
    f.form().page2->Size->setText("7x"); // as the folder picker may restore it
    const QString label = f.p->Label4->text();
    f.select(0);
    f.del();
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("'7x' is not a valid integer value."));
    // The capacity is read only after the files are deleted. The error therefore comes too late
    // for the folder, but before the entry is taken out and the label is written.
    QVERIFY(!QFileInfo::exists(f.target + "/Games/Chess"));
    QCOMPARE(f.p->catalogue->entryCount(), 9);
    QCOMPARE(f.p->Label4->text(), label);
}

void TestWindowRemove::clearAskedFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("entriesLeft");
    QTest::newRow("ok") << int(MsgAnswer::Ok) << 0;
    // Closing the box counts as Cancel, and the catalogue stays whole.
    QTest::newRow("closed") << int(MsgAnswer::Cancel) << 9;
}

void TestWindowRemove::clearAskedFirst()
{
    QFETCH(int, answer);
    QFETCH(int, entriesLeft);
    RemoveFixture f(kTwoGames);
    makeFile(f.target + "/Games/Chess/chess.exe", 10);
    // The question is answered while trigger() runs, so the answer has to be waiting before it.
    MessageBoxes::queueAnswer(MsgAnswer(answer));
    f.p->N2->trigger();
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Файлы не будут удалены (Читайте README.TXT)"));
    QCOMPARE(shown[0].caption, QStringLiteral("Information"));
    QVERIFY(shown[0].beepBefore);
    QCOMPARE(f.p->catalogue->entryCount(), entriesLeft);
    // Clearing empties the catalogue only; as the message says, the files stay whatever the
    // answer.
    QVERIFY(QFileInfo::exists(f.target + "/Games/Chess/chess.exe"));
}

void TestWindowRemove::expandAndCollapseAll()
{
    // Tabs give the depth: A is entry 0, B below it 1, C below B 2, and D 3. Only entries 0 and 1
    // have children to show.
    RemoveFixture f("A\r\n\tB\r\n\t\tC\r\nD\r\n");
    CatalogueView *view = f.p->TreeView1;
    f.p->N3->trigger();
    QVERIFY(view->isExpanded(f.p->catalogue->entryAt(0)));
    QVERIFY(view->isExpanded(f.p->catalogue->entryAt(1)));
    f.p->N4->trigger();
    QVERIFY(!view->isExpanded(f.p->catalogue->entryAt(0)));
    // A tree view remembers that B is expanded even while A is closed, so B is checked by itself:
    // closing only the top level would fail here.
    QVERIFY(!view->isExpanded(f.p->catalogue->entryAt(1)));
    // No answer is queued for the question that clearing asks; the count of 0 at the end shows
    // that the tree was emptied all the same.
    f.p->N2->trigger(); // empty tree: expanding and collapsing do nothing
    f.p->N3->trigger();
    f.p->N4->trigger();
    QCOMPARE(f.p->catalogue->entryCount(), 0);
}

void TestWindowRemove::rightClickOpensMenu()
{
    RemoveFixture f(kTwoGames);
    QMenu *menu = f.p->PopupMenu1;
    CatalogueView *view = f.p->TreeView1;
    // Near the left of the row: the menu then fits the screen on its right, whatever the font.
    const QRect row = view->visualRect(f.p->catalogue->entryAt(0));
    const QPoint at(row.left() + 10, row.center().y());
    const QPoint global = view->viewport()->mapToGlobal(at);
    QPoint openedAt;
    // If the menu runs its own loop, sendEvent() does not return until the menu closes, and only
    // this timer can close it. If not, the timer fires in the loop of QTRY_VERIFY below.
    QTimer::singleShot(0, menu, [&] { // whether the menu runs its own loop or not
        if (menu->isVisible()) {
            openedAt = menu->pos();
            menu->close();
        }
    });
    // Sent to the viewport, where the mouse events of an item view arrive; the first point is in
    // its coordinates, the second on the screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, global);
    QApplication::sendEvent(view->viewport(), &event);
    QTRY_VERIFY(!openedAt.isNull() || menu->isVisible());
    // The timer may have fired before the menu was visible; then the position is read here
    // instead.
    if (menu->isVisible()) {
        openedAt = menu->pos();
        menu->close();
    }
    QCOMPARE(openedAt, global);
}

// Its folder is let go of before the category is looked at: without POSIX deletion (wine, FAT)
// a deleted folder that is still held keeps its name.
void TestWindowRemove::lastProgramOfCategoryTakesTheCategory()
{
    RemoveFixture f(kTwoGames);
    makeFile(f.target + "/Tools/Calc/calc.exe", 10);
    // A file below the program folder that no record names: the folder goes with everything in it.
    makeFile(f.target + "/Tools/Calc/sub/x", 10);
    makeFile(f.target + "/Games/Chess/chess.exe", 10);
    // Entry 6 is the name of Calc, after the two programs with three entries each.
    f.select(6);
    f.del();
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    // Calc was the only thing in Tools, so the emptied category folder goes too, while Games with
    // Chess in it stays.
    QVERIFY(!QFileInfo::exists(f.target + "/Tools"));
    QVERIFY(QFileInfo::exists(f.target + "/Games/Chess/chess.exe"));
    QCOMPARE(f.p->catalogue->entryCount(), 6);
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestWindowRemove)
#include "tst_window_remove.moc"
