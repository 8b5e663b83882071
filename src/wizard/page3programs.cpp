/*
 * Builds the page for adding programs, its controls placed at fixed pixel positions, and handles
 * the events that need nothing outside the page. A program's path reaches FileDir through the
 * dialog or through a drop, and Name is then refilled from it by ProgramFolderName(). Drops arrive
 * on the page itself or through the event filter on the text fields, pass the same test for one
 * local path, and end in DropPath() once the event has returned. Whether OpenFile is enabled,
 * which CopyDlgClick() sets, also decides whether drops are taken.
 */
#include "page3programs.h"

#include "ui/guard.h"
#include "base/paths.h"
#include "catalogue/catalogue.h"
#include "catalogue/view/catalogueview.h"
#include "filedialogs.h"
#include "radiogroup.h"
#include "rules/programrules.h"
#include "ui/theme.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

namespace quenlo {

using theme::control;
using theme::place;

Page3Programs::Page3Programs(QWidget *parent)
    : QWidget(parent)
{
    catalogue = new Catalogue(this);
    TreeView1 = new CatalogueView(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setCatalogue(catalogue);
    place(TreeView1, 296, 0, 233, 321);
    TreeView1->setAccessibleName(QStringLiteral("Каталог"));

    CopyDlg =
        control<QCheckBox>(this, "CopyDlg", {0, 8, 257, 17}, QStringLiteral("Копировать файлы программы в директорию "));
    CopyDlg->setChecked(true);

    One = control<QRadioButton>(this, "One", {0, 32, 113, 17}, QStringLiteral("Один файл"));
    Many = control<QRadioButton>(this, "Many", {0, 48, 97, 17}, QStringLiteral("Много файлов"));
    Many->setChecked(true);
    auto *mode = new QButtonGroup(this);
    mode->addButton(One);
    mode->addButton(Many);
    tabStopOnChecked(mode);

    FileDir = new QLineEdit(this);
    FileDir->setObjectName("FileDir");
    FileDir->setToolTip(QStringLiteral("Директория копируемой программы"));
    FileDir->setAccessibleName(FileDir->toolTip());
    place(FileDir, 0, 72, 289, 21);

    OpenFile = control<QPushButton>(this, "OpenFile", {144, 96, 147, 25}, QStringLiteral("Выбрать EXE программы "));

    Label2 = control<QLabel>(this, "Label2", {0, 120, 112, 13}, QStringLiteral("Название программы"));
    Name = control<QLineEdit>(this, "Name", {0, 136, 289, 21});
    Label2->setBuddy(Name);
    Name->setAccessibleName(Label2->text());

    Label3 = control<QLabel>(this, "Label3", {0, 168, 53, 13}, QStringLiteral("Категория"));
    Cat = new QComboBox(this);
    Cat->setObjectName("Cat");
    Cat->setEditable(true);
    // Completion would change "games" into "Games", and Enter would insert the text.
    Cat->setCompleter(nullptr);
    Cat->setInsertPolicy(QComboBox::NoInsert);
    place(Cat, 0, 184, 289, 21);
    Label3->setBuddy(Cat);
    Cat->setAccessibleName(Label3->text());
    // The line edit inside an editable box is a widget of its own, so it gets the name as well.
    Cat->lineEdit()->setAccessibleName(Label3->text());

    Serial = control<QCheckBox>(this, "Serial", {0, 208, 113, 17}, QStringLiteral("Серийный номер"));
    Ser = control<QLineEdit>(this, "Ser", {0, 232, 289, 21});
    Ser->setAccessibleName(Serial->text());

    Add = control<QPushButton>(this, "Add", {0, 264, 75, 25}, QStringLiteral("Добавить"));
    OpenDialog1 = new ProgramDialog(this);

    Label4 = new QLabel(QStringLiteral("0/0 Mb"), this);
    Label4->setObjectName("Label4");
    QFont bold = theme::windowFont();
    bold.setBold(true);
    Label4->setFont(bold);
    place(Label4, 208, 272, 42, 13);

    Del = control<QPushButton>(this, "Del", {0, 296, 75, 25}, QStringLiteral("Удалить"));
    DelCh = control<QCheckBox>(this, "DelCh", {88, 301, 161, 17}, QStringLiteral("Удалить файлы программы"));
    DelCh->setChecked(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N3 = PopupMenu1->addAction(QStringLiteral("Развернуть все"));
    N3->setObjectName("N3");
    N4 = PopupMenu1->addAction(QStringLiteral("Свернуть все"));
    N4->setObjectName("N4");
    N2 = PopupMenu1->addAction(QStringLiteral("Очистить"));
    N2->setObjectName("N2");
    TreeView1->setPopupMenu(PopupMenu1);

    // Tab order within the page: the tree first, then the left column, then removal.
    QWidget *order[] = {TreeView1, CopyDlg, FileDir, OpenFile, Name, Cat, Serial, Ser, Add, One, Many, Del, DelCh};
    // setTabOrder(a, b) puts b right after a, so the pairs have to run from front to back for the
    // chain to hold.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Files dropped on the page's text fields go to the page, not into the text.
    setAcceptDrops(true);
    // With its own drops off, a drag over FileDir goes on to the parent, this page. The fields
    // below still take dragged text, so they need the filter to tell files from text.
    FileDir->setAcceptDrops(false);
    for (QWidget *field : std::initializer_list<QWidget *>{Name, Ser, Cat->lineEdit()})
        field->installEventFilter(this);

    connect(OpenFile, &QPushButton::clicked, this, [this] { OpenFileClick(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(N4, &QAction::triggered, this, [this] { N4Click(); });
    // clicked() is not emitted by setChecked(), so code that changes CopyDlg or Serial has to call
    // the handler itself.
    connect(CopyDlg, &QCheckBox::clicked, this, [this] { CopyDlgClick(); });
    connect(Serial, &QCheckBox::clicked, this, [this] { SerialClick(); });
    // Serial starts unchecked, and this brings Ser in line with it. CopyDlg needs no such call: it
    // starts checked and its three buttons start enabled.
    SerialClick();
}

void Page3Programs::setCategories(const QStringList &items)
{
    Cat->clear();
    Cat->addItems(items);
    // Filling the list selects its first item; the box starts with nothing typed.
    Cat->setCurrentIndex(-1);
}

bool Page3Programs::singleFileMode() const
{
    return One->isChecked();
}

void Page3Programs::CopyDlgClick()
{
    // Disabling OpenFile switches off dropping too, since the drag handlers test it. FileDir can
    // still be typed into, and singleFileMode() goes on reporting the checked button while both
    // are disabled.
    const bool on = CopyDlg->isChecked();
    One->setEnabled(on);
    Many->setEnabled(on);
    OpenFile->setEnabled(on);
}

void Page3Programs::SerialClick()
{
    theme::setEditEnabled(Ser, Serial->isChecked());
}

// The path as the system writes it ("\" on Windows), as a user would type it.
void Page3Programs::OpenFileClick()
{
    guarded([this] {
        if (const auto chosen = OpenDialog1->execute())
            FileDir->setText(QDir::toNativeSeparators(*chosen));
        // This runs whether or not a file was chosen: after a cancelled dialog Name is refilled
        // from the path FileDir already holds, replacing what was typed there.
        Name->setText(ProgramFolderName(FileDir->text()));
    });
}

namespace {

// The one local file or folder being dragged, or none.
QString droppedPath(const QMimeData *data)
{
    // The order of the tests matters: front() is reached only once the list is known to hold
    // exactly one URL. A drag of two files is turned down as a whole, and so is a web address.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return QString();
    return data->urls().front().toLocalFile();
}

} // namespace

void Page3Programs::dragEnterEvent(QDragEnterEvent *event)
{
    // Only where OpenFile could choose it.
    if (OpenFile->isEnabled() && !droppedPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Page3Programs::dragMoveEvent(QDragMoveEvent *event)
{
    if (OpenFile->isEnabled() && !droppedPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Page3Programs::dropEvent(QDropEvent *event)
{
    // The path is copied out now because the mime data belongs to the drag and may be gone when
    // the timer fires. The timer's context object is this page, so the call is dropped if the page
    // is destroyed first.
    const QString path = droppedPath(event->mimeData());
    // eventFilter() forwards a drop without looking at OpenFile, so it is tested here for both
    // routes.
    if (!OpenFile->isEnabled() || path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag's source waits until the drop returns; a dialog must not hold it.
    QTimer::singleShot(0, this, [this, path] { DropPath(path); });
}

bool Page3Programs::eventFilter(QObject *watched, QEvent *event)
{
    // A dragged file, not text, over a field that takes text drops: the page's drop.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // The enter and move events both derive from QDropEvent, so one cast serves the three
        // cases.
        auto *drag = static_cast<QDropEvent *>(event);
        // A drag without a single local path leaves the switch and reaches the field, which
        // handles it as usual.
        if (droppedPath(drag->mimeData()).isEmpty())
            break;
        if (event->type() == QEvent::Drop)
            dropEvent(drag);
        else if (OpenFile->isEnabled())
            drag->acceptProposedAction();
        else
            drag->ignore();
        // True stops the event here even after ignore(); otherwise the field would take the file's
        // URL as text to insert.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Page3Programs::DropPath(const QString &path)
{
    const QFileInfo dropped(path);
    // isDir() is also false for a path that no longer exists, so such a path is filled in like a
    // file. The choice between One and Many is left as it was.
    if (!dropped.isDir()) {
        FileDir->setText(QDir::toNativeSeparators(QDir::cleanPath(dropped.absoluteFilePath())));
        Name->setText(ProgramFolderName(FileDir->text()));
        return;
    }
    // A folder is copied as a whole, which is what many-files mode does with the folder around the
    // program.
    Many->setChecked(true);
    const QString folder = QDir::cleanPath(dropped.absoluteFilePath());
    // Only the folder itself is searched, not its subfolders. Name filters ignore case by default,
    // so "SETUP.EXE" counts, and hidden and system files are listed too.
    const QStringList programs =
        QDir(folder).entryList({QStringLiteral("*.exe")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // A folder "Quake" holding only "q.exe" fills FileDir with the path of "q.exe" and Name with
    // "Quake". With no program, or with two or more, the user has to pick one in the dialog.
    if (programs.size() == 1) {
        FileDir->setText(QDir::toNativeSeparators(nativepath::join(folder, programs.front())));
        Name->setText(ProgramFolderName(FileDir->text()));
        return;
    }
    // This has to come before OpenFileClick(), which runs the same dialog object.
    OpenDialog1->startIn(folder);
    OpenFileClick();
}

void Page3Programs::N3Click()
{
    guarded([this] { TreeView1->expandAll(); });
}

void Page3Programs::N4Click()
{
    guarded([this] { TreeView1->collapseAll(); });
}

void Page3Programs::N2Click()
{
    // The message comes first, and the entries are cleared only when its answer is Ok. Nothing
    // here touches the files on disk.
    guarded([this] {
        MessageBeep();
        if (MessageDlg(QStringLiteral("Файлы не будут удалены (Читайте README.TXT)"), MsgKind::Information, MsgButtons::Ok)
            == MsgAnswer::Ok)
            catalogue->clear();
    });
}

} // namespace quenlo
