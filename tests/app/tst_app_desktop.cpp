// What every window of the running program has in common: the keyboard as on Windows, one font,
// the category box's empty start, and names and roles for assistive tools.
#include "app/startup.h"
#include "base/appdir.h"
#include "ui/messagebox.h"
#include "catalogue/catalogue.h"
#include "catalogue/view/catalogueview.h"
#include "desktopdisc.h"
#include "fileops/shell/shellcalls.h"
#include "picker/topendir.h"
#include "progress/progress.h"
#include "progress/window/progresswindow.h"
#include "testsupport.h"
#include "ui/theme.h"
#include "wizard/filedialogs.h"
#include "wizard/page2target.h"
#include "wizard/page3programs.h"
#include "wizard/page4options.h"
#include "wizard/page5finish.h"
#include "wizard/pagecontainer.h"
#include "wizard/tform1.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// Tab counts its pages from 0 and the tests count from 1, so index 2 is page 3.
int page(const TForm1 &form)
{
    return form.Tab->currentIndex() + 1;
}

// Searches all levels below `root` by object name. The root matters: both the main window and the
// picker have a button named "Open". A failed check returns from this helper only: the test is
// marked as failed, but its next line still runs.
void click(QWidget *root, const QString &name)
{
    auto *button = root->findChild<QPushButton *>(name);
    QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Stands in for the desktop, so "Папка" opens nothing.
struct QuietShell : shell::Shell {
    // Both calls answer at once with a fixed number and touch neither files nor programs.
    int fileOperation(shell::FileOperation &) override { return 0; }
    qintptr execute(const shell::ExecuteRequest &) override { return 42; }
};

} // namespace

namespace {

// What an assistive tool meets below `item`: a line for each item that needs a name and has
// none, and for each name that ends in a blank.
void unnamedBelow(QAccessibleInterface *item, const QString &where, QStringList &found)
{
    // A hidden item ends the walk for everything below it, so the pages that are not showing add
    // nothing to `found`. A null child ends it too.
    if (!item || item->state().invisible)
        return;
    const QAccessible::Role role = item->role();
    const QString name = item->text(QAccessible::Name);
    // The path grows by class and object name at each level, so a message tells where the item
    // sits. An item with no QObject behind it is written as "item".
    const QString at = where + " > " + (item->object() ? item->object()->metaObject()->className() : "item") + " "
                       + (item->object() ? item->object()->objectName() : QString());
    // This comes before the exceptions by role, so even a container that may go unnamed is
    // reported if its name has a blank at either end.
    if (name != name.trimmed())
        found << at + ": ends in a blank: \"" + name + "\"";
    // Containers are read through what they hold; a separator is a line.
    static const QList<QAccessible::Role> unnamed{QAccessible::Pane,        QAccessible::LayeredPane,
                                                  QAccessible::PageTabList, QAccessible::Separator,
                                                  QAccessible::ScrollBar,   QAccessible::Grouping};
    // The wizard's pages are plain containers; any other filler is one a user would meet.
    const bool page =
        role == QAccessible::Client && item->object() && qobject_cast<QStackedWidget *>(item->object()->parent());
    // The role is printed in base 16, as Qt's Role enum is written: a push button without a name
    // reads "role 2b".
    if (name.trimmed().isEmpty() && !unnamed.contains(role) && !page)
        found << at + ": role " + QString::number(int(role), 16) + " has no name";
    // Rows of a list or a tree are named by their texts, tested on their own.
    if (role == QAccessible::List || role == QAccessible::Tree || role == QAccessible::ScrollBar)
        return;
    // `found` is shared by the whole walk, so one call reports all the items at fault and not just
    // the first.
    for (int i = 0; i < item->childCount(); ++i)
        unnamedBelow(item->child(i), at, found);
}

} // namespace

// Each test starts the real program on folders of its own: init() prepares them, startOn() opens
// the windows and walks to a page, cleanup() takes all down. Message boxes are headless unless a
// test switches that off. Such a test registers whenModalShown() before the call that opens the
// modal window, because that call returns only once the window is closed.
class TestAppDesktop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void categoryBoxStartsEmpty();
    // Qt Test calls the slot with the suffix _data first, then runs the test of the same name once
    // for each row, with init() and cleanup() around each.
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterOnPage2GoesOnByKeyboardOnly();
    void tabEntersRadioPairAtTheSelectedOne();
    void shiftF10OpensTheTreeMenu();
    void oneFontForEveryWindow();
    void controlsAndWindowsHaveNames();
    void categoryBoxKeepsItemsAndActions();
    void messageBoxIsAnAlert();
    void treeItemsTellTheirLevel();
    void overCapacityInWords();
    void everyItemOfEveryPageIsNamed();
    void progressWindowHasTheProgramsIcon();

private:
    // Started, shown, on `page` with a target folder fixed when it is past page 2.
    TForm1 &startOn(int page);
    // Only builds the path: nothing is created until a test or the program writes there.
    QString scratch(const QString &name) const { return m_scratch->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<QTemporaryDir> m_scratch;
    // Owns the windows behind the reference startOn() returns, which is therefore valid until
    // cleanup() or the next startOn().
    std::unique_ptr<Windows> m_windows;
};

void TestAppDesktop::init()
{
    // Assigning a new QTemporaryDir destroys the one before, which removes its folder from disk,
    // so no files pass from one test to the next.
    m_appDir = std::make_unique<QTemporaryDir>();
    m_scratch = std::make_unique<QTemporaryDir>();
    // The folder and its list must be in place before startOn() starts the program: the two lines
    // become the two items of the category box.
    setAppDirForTesting(m_appDir->path());
    writeBytes(m_appDir->filePath("list"), "Games\r\nTools\r\n");
    MessageBoxes::reset();
    // Headless boxes do not block; their messages are collected for takeShown().
    MessageBoxes::setHeadless(true);
}

void TestAppDesktop::cleanup()
{
    // The windows go first, while the test's program folder is still the one in force.
    m_windows.reset();
    // Repeated here because a failed check leaves a test before its own reset.
    desktopdisc::reset();
    setAppDirForTesting(QString());
}

// Gets to the page by pressing Next, as a user would. For 5 that is one click to page 2, one to
// page 3 after the folder and size are filled in, and two more from the loop.
TForm1 &TestAppDesktop::startOn(int wanted)
{
    m_windows = startQuenlo();
    TForm1 &form = *m_windows->form;
    form.show();
    form.activateWindow();
    // A warning and not QVERIFY, which returns without a value on failure and so cannot stand in a
    // function that returns a reference.
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("the main window did not become active");
    if (wanted >= 2)
        click(&form, "Next");
    if (wanted >= 3) {
        // Tests started past page 2 rely on these two values: the target is scratch("Disc") and
        // the capacity is 700.
        form.page2->CrDir->setText(scratch("Disc"));
        form.page2->Size->setText("700");
        click(&form, "Next");
    }
    // Starts at 3, so it does nothing when page 3 is the one wanted.
    for (int p = 3; p < wanted; ++p)
        click(&form, "Next");
    if (page(form) != wanted)
        qWarning("page %d not reached", wanted);
    // Drops the messages collected on the way, such as any from start-up, so that a test sees only
    // those it causes.
    MessageBoxes::takeShown();
    return form;
}

// The box must have items but no text, both after the start and after a prepared folder is opened.
void TestAppDesktop::categoryBoxStartsEmpty()
{
    const QString disc = scratch("Prepared");
    makeFile(disc + "/Files.txt", "Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n");
    // This number is expected in the Size field of page 2 once the folder is open.
    writeBytes(m_appDir->filePath("Size"), "650\r\n");
    TForm1 &form = startOn(2);
    QComboBox *cat = form.page3->Cat;
    QCOMPARE(cat->count(), 2);
    QCOMPARE(cat->itemText(0), QStringLiteral("Games"));
    QCOMPARE(cat->currentText(), QString());
    QCOMPARE(cat->lineEdit()->text(), QString());

    form.page2->Browse->click();
    // The picker is used without being shown: the folder is set and its Open handler called
    // directly.
    m_windows->openDir->setCurrentFolder(disc);
    m_windows->openDir->OpenClick();
    QCOMPARE(form.page2->Size->text(), QStringLiteral("650"));
    QCOMPARE(cat->currentText(), QString());
    // The catalogue just read has a path under Games, yet the box gains no item from it.
    QCOMPARE(cat->count(), 2);

    // With nothing typed, Add does not take the first category of the list.
    click(&form, "Next");
    QCOMPARE(page(form), 3);
    makeFile(scratch("Chess/chess.exe"), "chess");
    FileOpenDialog::setNextAnswer(scratch("Chess/chess.exe"));
    click(&form, "OpenFile");
    click(&form, "Add");
    // Add copies to target, category, program folder. Had it fallen back on the first item, Games,
    // the copy would be in Games/Chess.
    QVERIFY(!QFileInfo::exists(disc + "/Games/Chess"));
}

// The button is looked up by object name, in the picker's window when `inPicker` is true. That is
// how "Open" can stand for two different buttons.
void TestAppDesktop::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("onPage");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("inPicker");
    QTest::addColumn<int>("key");
    const int enter = Qt::Key_Return;
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so handling one
    // does not cover the other.
    const int keypadEnter = Qt::Key_Enter;
    QTest::newRow("Next") << 1 << "Next" << false << enter;
    QTest::newRow("Next, keypad Enter") << 1 << "Next" << false << keypadEnter;
    QTest::newRow("Back") << 2 << "Prev" << false << enter;
    QTest::newRow("Open on page 2") << 2 << "Open" << false << enter;
    QTest::newRow("OpenFile") << 3 << "OpenFile" << false << enter;
    QTest::newRow("Add") << 3 << "Add" << false << keypadEnter;
    QTest::newRow("Delete") << 3 << "Del" << false << enter;
    QTest::newRow("icon button") << 4 << "Button1" << false << enter;
    QTest::newRow("Папка") << 5 << "Folder" << false << enter;
    desktopdisc::addEnterRows();
    QTest::newRow("Finish") << 5 << "Finish" << false << enter;
    QTest::newRow("picker's Open") << 2 << "Open" << true << enter;
    QTest::newRow("picker's Закрыть") << 2 << "Cancel" << true << keypadEnter;
}

void TestAppDesktop::enterPressesTheFocusedButton()
{
    QFETCH(int, onPage);
    QFETCH(QString, button);
    QFETCH(bool, inPicker);
    QFETCH(int, key);
    TForm1 &form = startOn(onPage);
    // This choice and the one below go with the Open button of page 2 and Button1 of page 4, which
    // must be enabled when they are looked up. They are made for every row, to keep one path
    // through the test.
    form.page2->Browse->click();
    form.page4->Ico->setChecked(true);
    QWidget *window = &form;
    if (inPicker) {
        click(&form, "Open");
        window = m_windows->openDir.get();
        // A widget has focus only in the active window, so without this wait the hasFocus() check
        // below could fail.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    auto *target = window->findChild<QPushButton *>(button);
    QVERIFY(target && target->isVisible() && target->isEnabled());
    // QDialog presses its default and auto-default buttons on Enter by itself. With both flags
    // off, the press has to come from the button having the focus.
    QVERIFY(!target->autoDefault() && !target->isDefault());
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());

    QuietShell quiet;
    // In force only around the key press, the one step that may reach the desktop.
    shell::setShell(&quiet);
    if (button == "OpenFile" || button == "Button1")
        FileOpenDialog::setNextAnswer(std::nullopt); // cancelled at once
    // Has to be set before the key, since the dialog opens while the key press is being handled.
    const bool discButton = desktopdisc::answerCancelled(button, scratch("disc.iso"));
    QSignalSpy pressed(target, &QPushButton::clicked);
    // A real keypad Enter carries the keypad modifier, so the simulated one does too.
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // `quiet` is a local object, so the pointer to it is withdrawn before the checks, where a
    // failure would leave the function.
    shell::setShell(nullptr);
    desktopdisc::reset();
    // Exactly one: 0 would mean that Enter was ignored, 2 that the key was handled twice.
    QCOMPARE(pressed.count(), 1);
    // The disc buttons went as far as their dialogs, which the seams answered as cancelled.
    if (discButton)
        QVERIFY(MessageBoxes::takeShown().isEmpty());
}

// Three presses of Return lead from the folder to the size, from the size to Next, and from Next
// to page 3.
void TestAppDesktop::enterOnPage2GoesOnByKeyboardOnly()
{
    TForm1 &form = startOn(2);
    // Qt sets this attribute on a window when the focus moves by keyboard. The way here was by
    // mouse clicks, so it must still be off, or the later check would prove nothing.
    QVERIFY(!form.testAttribute(Qt::WA_KeyboardFocusChange));
    form.page2->CrDir->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(form.page2->CrDir, scratch("Disc"));
    QTest::keyClick(form.page2->CrDir, Qt::Key_Return);
    QVERIFY(form.page2->Size->hasFocus());
    QTest::keyClick(form.page2->Size, Qt::Key_Backspace);
    QTest::keyClicks(form.page2->Size, "700");
    QTest::keyClick(form.page2->Size, Qt::Key_Return);
    QVERIFY(form.Next->hasFocus());
    // Return in the size field only moves the focus; the page turns on the next press.
    QCOMPARE(page(form), 2);
    // The focus came by the keyboard, so the button shows its focus ring.
    QVERIFY(form.testAttribute(Qt::WA_KeyboardFocusChange));
    QTest::keyClick(form.Next, Qt::Key_Return);
    QCOMPARE(page(form), 3);
    QCOMPARE(form.targetDir(), scratch("Disc"));
}

// The pair is a single Tab stop between Add and Del, entered at the checked button from either
// side. Both choices are tried, because with one alone a fixed stop at that button would pass too.
void TestAppDesktop::tabEntersRadioPairAtTheSelectedOne()
{
    TForm1 &form = startOn(3);
    Page3Programs *p3 = form.page3;
    for (QRadioButton *selected : {p3->Many, p3->One}) {
        selected->click();
        p3->Add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(p3->Add, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), selected);
        QTest::keyClick(selected, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p3->Del);
        QTest::keyClick(p3->Del, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), selected);
        QTest::keyClick(selected, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), p3->Add);
    }
}

void TestAppDesktop::shiftF10OpensTheTreeMenu()
{
    TForm1 &form = startOn(3);
    CatalogueView *tree = form.page3->TreeView1;
    tree->setFocus(Qt::TabFocusReason);
    QVERIFY(!form.page3->PopupMenu1->isVisible());
    QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
    // The menu need not be open when keyClick returns, so this polls for up to two seconds.
    QVERIFY(QTest::qWaitFor([&] { return form.page3->PopupMenu1->isVisible(); }, 2000));
    // Closed first, or the check after F10 alone would meet this menu.
    form.page3->PopupMenu1->hide();
    // F10 alone is not the menu key.
    QTest::keyClick(tree, Qt::Key_F10);
    // There is no event to wait for when nothing should happen, so a late menu gets 50 ms to
    // appear.
    QTest::qWait(50);
    QVERIFY(!form.page3->PopupMenu1->isVisible());
}

void TestAppDesktop::oneFontForEveryWindow()
{
    TForm1 &form = startOn(3);
    const QFont font = QApplication::font();
    // pixelSize() is -1 for a font set in points, so this also proves that the size is set in
    // pixels.
    QCOMPARE(font.pixelSize(), 11);
    QCOMPARE(font.family(), form.font().family());
    QCOMPARE(form.page3->PopupMenu1->font().pixelSize(), 11);
    // Qt keeps separate fonts for menus and tool tips, which may differ from the application's, so
    // they are checked on their own.
    QCOMPARE(QApplication::font("QMenu").pixelSize(), 11);
    QCOMPARE(QToolTip::font().pixelSize(), 11);

    MessageBoxes::setHeadless(false);
    // A default QFont is the application's: read the fonts only from windows really shown.
    bool boxSeen = false, dialogSeen = false;
    QFont boxFont, boxTextFont;
    whenModalShown<QDialog>([&](QDialog *box) {
        boxSeen = true;
        boxFont = box->font();
        boxTextFont = box->findChild<QWidget *>("text")->font();
        box->close();
    });
    MessageDlg(QStringLiteral("Проверка"), MsgKind::Information, MsgButtons::Ok);
    // Switched back before the first check that could leave the function.
    MessageBoxes::setHeadless(true);
    QVERIFY(boxSeen);
    QCOMPARE(boxFont.pixelSize(), 11);
    QCOMPARE(boxFont.family(), font.family());
    QCOMPARE(boxTextFont.pixelSize(), 11);

    QFont dialogFont, nameFont;
    // The line edit with this name belongs to Qt's own file dialog; a system dialog has no child
    // widgets to find. Rejecting it lets execute() return.
    whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
        dialogSeen = true;
        dialogFont = dialog->font();
        nameFont = dialog->findChild<QLineEdit *>("fileNameEdit")->font();
        dialog->reject();
    });
    form.page3->OpenDialog1->execute();
    QVERIFY(dialogSeen);
    QCOMPARE(dialogFont.pixelSize(), 11);
    QCOMPARE(dialogFont.family(), font.family());
    QCOMPARE(nameFont.pixelSize(), 11);
}

void TestAppDesktop::controlsAndWindowsHaveNames()
{
    TForm1 &form = startOn(1);
    TOpenDir &picker = *m_windows->openDir;
    picker.setCurrentFolder(picker.currentFolder()); // the picker makes its controls when first used
    const QList<std::pair<QWidget *, QString>> named{
        {form.page2->CrDir, "Создать директорию"},
        {form.page2->BrDir, "Выбрать директорию"},
        {form.page2->Size, "Введите размер CD-R или CD-RW диса (Мб)"},
        {form.page3->FileDir, "Директория копируемой программы"},
        {form.page3->Name, "Название программы"},
        {form.page3->Cat, "Категория"},
        {form.page3->Ser, "Серийный номер"},
        {form.page3->TreeView1, "Каталог"},
        {form.Memo1, "Добро пожаловать"},
        {form.page5->Memo2, "Завершение"},
        {picker.findChild<QListWidget *>("DirectoryListBox1"), "Папки"},
        {picker.findChild<QComboBox *>("DriveComboBox1"), "Диск"},
        {form.Next, "Далее"},
    };
    // With text in the box, a name taken from its content would read "Games" and fail against
    // "Категория".
    form.page3->Cat->setEditText("Games");
    for (const auto &[widget, name] : named) {
        QVERIFY(widget);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(accessible, qPrintable(widget->objectName()));
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }
    QAccessibleInterface *main = QAccessible::queryAccessibleInterface(&form);
    QCOMPARE(main->role(), QAccessible::Window);
    QCOMPARE(main->text(QAccessible::Name), QStringLiteral("Quenlo v1.1"));
    QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(&picker);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Открыть"));

    desktopdisc::checkNames(form);
}

// "Gam" is the start of an item but no item itself, so the value must come from the typed text
// while the list stays complete.
void TestAppDesktop::categoryBoxKeepsItemsAndActions()
{
    TForm1 &form = startOn(3);
    QComboBox *box = form.page3->Cat;
    box->setEditText("Gam");
    QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(combo->role(), QAccessible::ComboBox);
    QCOMPARE(combo->text(QAccessible::Name), QStringLiteral("Категория"));
    QCOMPARE(combo->text(QAccessible::Value), QStringLiteral("Gam"));
    // The items, as the list a screen reader walks.
    QCOMPARE(combo->childCount(), 2);
    QAccessibleInterface *list = combo->child(0);
    QVERIFY(list);
    // The two directions must agree: child(0) is the list, and the list reports index 0.
    QCOMPARE(combo->indexOfChild(list), 0);
    QStringList items;
    for (int i = 0; i < list->childCount(); ++i)
        if (list->child(i)->role() == QAccessible::ListItem)
            items << list->child(i)->text(QAccessible::Name);
    QCOMPARE(items, (QStringList{"Games", "Tools"}));
    // The text field inside has the box's name.
    QAccessibleInterface *edit = combo->child(1);
    QCOMPARE(edit->role(), QAccessible::EditableText);
    QCOMPARE(edit->text(QAccessible::Name), QStringLiteral("Категория"));
    // Its action opens the list.
    QAccessibleActionInterface *actions = combo->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    // The popup may open only after events are handled, so this retries instead of checking once.
    QTRY_VERIFY(box->view()->isVisible());
    box->hidePopup();
}

void TestAppDesktop::messageBoxIsAnAlert()
{
    startOn(1);
    MessageBoxes::setHeadless(false);
    // Starts as NoRole, so the test fails if no box ever appears.
    QAccessible::Role role = QAccessible::NoRole;
    QString description;
    QStringList unnamed;
    // Results are only stored here and compared after MessageDlg returns. A failed check inside
    // would leave the lambda before close(), and the box would stay open.
    whenModalShown<QDialog>([&](QDialog *box) {
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(box);
        role = alert->role();
        description = alert->text(QAccessible::Description);
        unnamedBelow(alert, "box", unnamed); // the icon too
        box->close();
    });
    MessageDlg(QStringLiteral("Каталог пуст"), MsgKind::Information, MsgButtons::Ok);
    MessageBoxes::setHeadless(true);
    QCOMPARE(role, QAccessible::AlertMessage);
    QCOMPARE(description, QStringLiteral("Каталог пуст"));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));
}

void TestAppDesktop::treeItemsTellTheirLevel()
{
    TForm1 &form = startOn(3);
    // Fed straight to the catalogue, with no files behind it. A line without a tab is level 1, one
    // with a tab is level 2 below it.
    form.page3->catalogue->loadBytes("Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n");
    form.page3->TreeView1->expandAll();
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(form.page3->TreeView1);
    QStringList levels;
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface *item = tree->child(i);
        // The tree may have children that are not rows, such as header cells.
        if (item->role() != QAccessible::TreeItem)
            continue;
        const QAccessible::State state = item->state();
        // Expanded or expandable only where it is true.
        levels << item->text(QAccessible::Name) + ": " + item->text(QAccessible::Description)
                      + (state.expandable ? " +" : "") + (state.expanded ? " open" : "");
    }
    QCOMPARE(levels,
             (QStringList{"Editor: уровень 1 + open", "Games\\Editor\\editor.exe: уровень 2", "No Serial: уровень 2"}));

    // Showing on page 3 only.
    auto showing = [tree] {
        int rows = 0;
        for (int i = 0; i < tree->childCount(); ++i)
            if (tree->child(i)->role() == QAccessible::TreeItem && !tree->child(i)->state().invisible)
                ++rows;
        return rows;
    };
    // The rows remain children of the tree on every page; what changes is their invisible state: 3
    // on page 3, 0 on page 4, 3 again on return.
    QCOMPARE(showing(), 3);
    click(&form, "Next");
    QCOMPARE(page(form), 4);
    QCOMPARE(showing(), 0);
    click(&form, "Prev");
    QCOMPARE(showing(), 3);
}

// The interface is fetched once, but each text() asks the label anew, so it follows every refresh.
void TestAppDesktop::overCapacityInWords()
{
    TForm1 &form = startOn(3);
    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(form.page3->Label4);
    QCOMPARE(label->text(QAccessible::Description), QString());
    makeFile(scratch("Disc/Games/Big/big.bin"), qint64(2'000'000));
    form.RefreshUsedSpace(RefreshStep::AfterAdd); // 2 MB on a disc of 700: no change
    QCOMPARE(label->text(QAccessible::Description), QString());
    QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Занято на диске: 2 из 700 МБ"));
    // RefreshUsedSpace reads the size field on each call, so lowering it is enough: the same 2 MB
    // are now over a capacity of 1.
    form.page2->Size->setText("1");
    form.RefreshUsedSpace(RefreshStep::AfterAdd); // red
    QCOMPARE(label->text(QAccessible::Description), QStringLiteral("превышена ёмкость диска"));
    QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Занято на диске: 2 из 1 МБ"));
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("2/1 Mb")); // as shown
    // The description is rewritten only when a refresh brings a colour, so the way back to black
    // has to clear it.
    QFile::remove(scratch("Disc/Games/Big/big.bin"));
    form.RefreshUsedSpace(RefreshStep::AfterDelete); // black again
    QCOMPARE(label->text(QAccessible::Description), QString());
}

// A screen reader walks every page: each item it meets is named, with no blank at the end; the
// tabs are named after their pages and page 4's button after what it opens.
void TestAppDesktop::everyItemOfEveryPageIsNamed()
{
    TForm1 &form = startOn(1);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    // Each pass walks the whole window again, but hidden pages are skipped, so a pass reports what
    // is showing at that moment.
    for (int page = 1; page <= 5; ++page) {
        QStringList found;
        unnamedBelow(window, "page " + QString::number(page), found);
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
        if (page < 5)
            click(&form, "Next");
    }
    QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(form.Tab->tabBar());
    QStringList tabs;
    for (int i = 0; i < strip->childCount(); ++i)
        if (strip->child(i)->role() == QAccessible::PageTab)
            tabs << strip->child(i)->text(QAccessible::Name);
    QCOMPARE(tabs, (QStringList{"1. Добро пожаловать", "2. Целевая папка и размер диска", "3. Программы",
                                "4. Значок и автозапуск", "5. Завершение"}));
    QCOMPARE(form.Tab->tabBar()->tabText(0), QStringLiteral("1")); // as shown
    QCOMPARE(QAccessible::queryAccessibleInterface(form.page4->Button1)->text(QAccessible::Name),
             QStringLiteral("Открыть значок"));
    QCOMPARE(form.page4->Button1->text(), QStringLiteral("Открыть"));
    // The caption shown ends in a blank and the spoken name must not, so the two are checked
    // apart.
    QCOMPARE(QAccessible::queryAccessibleInterface(form.page3->OpenFile)->text(QAccessible::Name),
             QStringLiteral("Выбрать EXE программы"));
    QCOMPARE(form.page3->OpenFile->text(), QStringLiteral("Выбрать EXE программы "));
}

// A window without an owner showed the desktop's generic icon.
void TestAppDesktop::progressWindowHasTheProgramsIcon()
{
    startOn(1);
    Progress progress;
    // With no owner there is no window to take an icon from, so it must be set by other means.
    ProgressWindow window(OperationKind::Copy, progress, nullptr);
    QVERIFY(!window.windowIcon().isNull());
    // QIcon has no comparison operator, so both are drawn at the same size and compared as images.
    QCOMPARE(window.windowIcon().pixmap(32, 32).toImage(), theme::compactDiscIcon().pixmap(32, 32).toImage());
}

// Supplies main() with a QApplication. The .moc file is included below because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TestAppDesktop)
#include "tst_app_desktop.moc"
