/*
 * Builds the wizard's window and carries the user through it, from reading the category list to
 * saving it at close. Next and Back run the checks and button changes for the page being left,
 * then switch the page while Navigating is true; the page container asks TabChange, which allows
 * the switch on that flag alone. Pages after the first come from factories and are tied to their
 * handlers by TiePage once built. Closing first settles an unsaved catalogue, then stores the
 * categories.
 */
#include "tform1.h"

#include "appfiles/appfiles.h"
#include "ui/guard.h"
#include "ui/messagebox.h"
#include "base/paths.h"
#include "catalogue/catalogue.h"
#include "memo.h"
#include "page2target.h"
#include "page3programs.h"
#include "page4options.h"
#include "page5finish.h"
#include "pagecontainer.h"
#include "ui/theme.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace quenlo {

using theme::control;

QString TForm1::welcomeText()
{
    // The empty entries become blank lines; join puts a newline between entries and none after the
    // last.
    return QStringList{
        QStringLiteral("Добро пожаловать в программу Quenlo v1.1!!"),
        QString(),
        QStringLiteral("С помощью этой программы вы сможите создать подготовленную папку с нужными вам "),
        QStringLiteral("программами и с автозапуском."),
        QStringLiteral("Останется только записать содержимое этой папки на CD-R или CD-RW диск."),
        QString(),
        QStringLiteral("Более полная документация находиться в файле README.TXT"),
    }
        .join(u'\n');
}

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Quenlo v1.1"));
    setWindowIcon(theme::compactDiscIcon());
    setFont(theme::windowFont());
    setFixedSize(538, 390);
    move(195, 108);

    Tab = new PageContainer(this);
    Tab->setObjectName("Tab");
    Tab->setAccessibleName(QStringLiteral("Страницы мастера"));
    Tab->setGeometry(-1, -4, 640, 352);
    Tab->tabBar()->setFont(theme::windowFont());

    auto *page1 = new QWidget;
    Memo1 = makeMemo(page1, QStringLiteral("Memo1"), welcomeText());
    Memo1->setAccessibleName(QStringLiteral("Добро пожаловать"));
    theme::place(Memo1, 0, 0, 533, 321);
    Tab->addPage(page1, QStringLiteral("1"));
    Tab->addPage([] { return new Page2Target; }, QStringLiteral("2"));
    Tab->addPage([] { return new Page3Programs; }, QStringLiteral("3"));
    Tab->addPage([] { return new Page4Options; }, QStringLiteral("4"));
    Tab->addPage([] { return new Page5Finish; }, QStringLiteral("5"));
    // The indexes count from 0 in the order of the addPage calls above. Moving a page means
    // changing these, the titles, TiePage and the cases in NextClick and PrevClick.
    page2 = PageRef<Page2Target>(Tab, 1);
    page3 = PageRef<Page3Programs>(Tab, 2);
    page4 = PageRef<Page4Options>(Tab, 3);
    page5 = PageRef<Page5Finish>(Tab, 4);
    // The tabs show numbers; assistive tools read what each page is for.
    const QString pageTitles[] = {QStringLiteral("1. Добро пожаловать"),
                                  QStringLiteral("2. Целевая папка и размер диска"), QStringLiteral("3. Программы"),
                                  QStringLiteral("4. Значок и автозапуск"), QStringLiteral("5. Завершение")};
    // The loop runs to the tab count, so pageTitles needs an entry for every page added above.
    for (int i = 0; i < Tab->count(); ++i)
        Tab->tabBar()->setAccessibleTabName(i, pageTitles[i]);
    Tab->setChangeRequest([this](int newTab, bool &allow) { TabChange(newTab, allow); });
    // The buttons of pages 2 to 5 do not exist yet, so they cannot be connected here; each page is
    // tied when it reports itself built.
    connect(Tab, &PageContainer::pageBuilt, this, [this](int index) { TiePage(index); });

    Prev = control<QPushButton>(this, "Prev", {176, 360, 75, 25}, QStringLiteral("Назад"));
    Prev->hide();
    Next = control<QPushButton>(this, "Next", {320, 360, 75, 25}, QStringLiteral("Далее"));
    Finish = control<QPushButton>(this, "Finish", {456, 360, 75, 25}, QStringLiteral("Готово"));
    Finish->hide();
    // The pages' controls first, then Back, Finish and Next.
    setTabOrder(Prev, Finish);
    setTabOrder(Finish, Next);

    connect(Prev, &QPushButton::clicked, this, [this] { PrevClick(); });
    connect(Next, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(Finish, &QPushButton::clicked, this, [this] { FinishClick(); });

    FormCreate();
}

// The index counts from 0: case 1 is the page labelled 2. The page labelled 4 has no handlers here
// and gets only its place in the tab order.
void TForm1::TiePage(int index)
{
    switch (index) {
    case 1:
        connect(page2->Open, &QPushButton::clicked, this, [this] { OpenClick(); });
        page2->CrDir->installEventFilter(this);
        page2->Size->installEventFilter(this);
        break;
    case 2:
        page3->setCategories(m_loadedCategories);
        connect(page3->Add, &QPushButton::clicked, this, [this] { AddClick(); });
        connect(page3->Del, &QPushButton::clicked, this, [this] { DelClick(); });
        break;
    case 4:
        connect(page5->Folder, &QPushButton::clicked, this, [this] { FolderClick(); });
        AddDiscButtons();
        break;
    default:
        break;
    }
    // The page's controls came last into the window's tab order; Back, Finish and Next go after them.
    setTabOrder(previousInFocusChain(), Prev);
    // Each call puts its second widget right after its first, so the chain is laid front to back:
    // the page's last control, Prev, Finish, Next.
    setTabOrder(Prev, Finish);
    setTabOrder(Finish, Next);
}

void TForm1::FormCreate()
{
    // If LoadList throws, the assignment is skipped and the list stays empty.
    guarded([this] { m_loadedCategories = appfiles::LoadList(); });
}

void TForm1::FormClose()
{
    // Unless page 3 was built, its category box holds the list as it was read.
    QStringList items = m_loadedCategories;
    // Reaching through page3 would build the page, so this is asked before the box is touched.
    if (page3.isBuilt()) {
        items.clear();
        for (int i = 0; i < page3->Cat->count(); ++i)
            items << page3->Cat->itemText(i);
    }
    // The merge takes the list as first read beside the present one. What it returns becomes the
    // new base.
    guarded([&] { m_loadedCategories = appfiles::SaveListMerged(m_loadedCategories, items); });
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // A refusal leaves the window open and the categories unsaved. closed() is emitted last, after
    // the list has been handled.
    if (!m_finished && !KeepCatalogueBeforeClosing()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    emit closed();
}

// Returns true when there is nothing to save or the user answers No. Each return inside the lambda
// leaves only the lambda, so the answer travels out through mayClose.
bool TForm1::KeepCatalogueBeforeClosing()
{
    bool mayClose = true;
    guarded([&] {
        const QString file = nativepath::join(TargetDir, QStringLiteral("Files.txt"));
        // The empty test comes first, so closing before a target folder is chosen does not build
        // page 3 just to ask its catalogue.
        if (TargetDir.isEmpty() || page3->catalogue->savedIn(file))
            return;
        const QString state =
            QFileInfo::exists(file)
                ? QStringLiteral("Каталог программ изменился, а файл Files.txt в папке диска остался "
                                 "прежним: при следующем открытии каталог не совпадёт с папкой.")
                : QStringLiteral("Каталог программ ещё не записан: в папке диска нет файла Files.txt, "
                                 "и при следующем открытии список программ будет пуст.");
        switch (MessageDlg(state + QStringLiteral("\n\nЗаписать Files.txt сейчас?"), MsgKind::Warning,
                           MsgButtons::YesNoCancel)) {
        case MsgAnswer::Yes:
            // A failed write keeps the window open, with the error shown.
            mayClose = false;
            // Declining the overwrite returns with mayClose still false, so the window stays open
            // as after a failed write.
            if (!ConfirmCatalogueOverwrite())
                return;
            WriteCatalogue();
            mayClose = true;
            break;
        case MsgAnswer::No:
            break;
        default:
            mayClose = false;
            break;
        }
    });
    return mayClose;
}

// The target page is ignored: a click on a tab comes while Navigating is false and is refused.
void TForm1::TabChange(int, bool &allowChange)
{
    allowChange = Navigating;
}

void TForm1::NextClick()
{
    Navigating = true;
    // Resets the flag on every way out, including a refused page 2 and an exception; left true, it
    // would let tab clicks through.
    const auto atRest = qScopeGuard([this] { Navigating = false; });
    guarded([this] {
        const int page = Tab->currentIndex();
        switch (page) {
        case 0:
            Prev->show();
            break;
        case 1:
            // A failed check returns before setCurrentIndex, so the user stays on page 2 to
            // correct it.
            if (!Page2Step())
                return;
            break;
        case 3:
            // Leaving index 3 leads to the last page, where Finish takes the place of Next.
            Next->hide();
            Finish->show();
            appfiles::WriteSizeFile(page2->Size->text());
            break;
        default:
            break;
        }
        Tab->setCurrentIndex(page + 1);
    });
}

void TForm1::PrevClick()
{
    Navigating = true;
    const auto atRest = qScopeGuard([this] { Navigating = false; });
    // Going back checks nothing. The buttons are set for the page being entered: from index 4 Next
    // returns and Finish goes, from index 1 Prev goes, as index 0 has nothing before it.
    guarded([this] {
        const int page = Tab->currentIndex();
        if (page == 4) {
            Next->show();
            Finish->hide();
        } else if (page == 1) {
            Prev->hide();
        }
        Tab->setCurrentIndex(page - 1);
    });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the keypad; both are handled alike.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter only moves the focus: CrDir to Size, Size to Next. It is a keyboard move, so
            // the focus ring shows, as after Tab.
            QWidget *to = watched == page2->CrDir  ? static_cast<QWidget *>(page2->Size)
                          : watched == page2->Size ? static_cast<QWidget *>(Next)
                                                   : nullptr;
            if (to) {
                setAttribute(Qt::WA_KeyboardFocusChange);
                to->setFocus(Qt::TabFocusReason);
            }
        }
    }
    // The key press is not swallowed: the field still receives it after the focus has moved.
    return QWidget::eventFilter(watched, event);
}

void TForm1::OpenClick()
{
    // Calling an empty std::function would throw, so Open does nothing until setFolderPicker has
    // been called.
    if (m_showFolderPicker)
        m_showFolderPicker();
}

} // namespace quenlo
