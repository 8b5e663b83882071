#include "page3programs.h"

#include "catalogue/catalogue.h"
#include "catalogue/view/catalogueview.h"
#include "filedialogs.h"
#include "theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace quenlo {

using theme::place;

Page3Programs::Page3Programs(QWidget *parent) : QWidget(parent)
{
    catalogue = new Catalogue(this);
    TreeView1 = new CatalogueView(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setCatalogue(catalogue);

    CopyDlg = new QCheckBox(QStringLiteral("Копировать файлы программы в директорию "), this);
    CopyDlg->setObjectName("CopyDlg");
    place(CopyDlg, 0, 8, 257, 17);
    CopyDlg->setChecked(true);

    One = new QRadioButton(QStringLiteral("Один файл"), this);
    One->setObjectName("One");
    place(One, 0, 32, 113, 17);
    Many = new QRadioButton(QStringLiteral("Много файлов"), this);
    Many->setObjectName("Many");
    place(Many, 0, 48, 97, 17);
    Many->setChecked(true);
    auto *mode = new QButtonGroup(this);
    mode->addButton(One);
    mode->addButton(Many);

    FileDir = new QLineEdit(this);
    FileDir->setObjectName("FileDir");
    FileDir->setToolTip(QStringLiteral("Директория копируемой программы"));
    place(FileDir, 0, 72, 289, 21);

    OpenFile = new QPushButton(QStringLiteral("Выбрать EXE программы "), this);
    OpenFile->setObjectName("OpenFile");
    place(OpenFile, 144, 96, 147, 25);

    Label2 = new QLabel(QStringLiteral("Название программы"), this);
    Label2->setObjectName("Label2");
    place(Label2, 0, 120, 112, 13);
    Name = new QLineEdit(this);
    Name->setObjectName("Name");
    place(Name, 0, 136, 289, 21);

    Label3 = new QLabel(QStringLiteral("Категория"), this);
    Label3->setObjectName("Label3");
    place(Label3, 0, 168, 53, 13);
    Cat = new QComboBox(this);
    Cat->setObjectName("Cat");
    Cat->setEditable(true);
    // Completion would change "games" into "Games", and Enter would insert the text.
    Cat->setCompleter(nullptr);
    Cat->setInsertPolicy(QComboBox::NoInsert);
    place(Cat, 0, 184, 289, 21);

    Serial = new QCheckBox(QStringLiteral("Серийный номер"), this);
    Serial->setObjectName("Serial");
    place(Serial, 0, 208, 113, 17);
    Ser = new QLineEdit(this);
    Ser->setObjectName("Ser");
    place(Ser, 0, 232, 289, 21);

    Add = new QPushButton(QStringLiteral("Добавить"), this);
    Add->setObjectName("Add");
    place(Add, 0, 264, 75, 25);
    OpenDialog1 = new ProgramDialog(this);

    Label4 = new QLabel(QStringLiteral("0/0 Mb"), this);
    Label4->setObjectName("Label4");
    QFont bold = theme::windowFont();
    bold.setBold(true);
    Label4->setFont(bold);
    place(Label4, 208, 272, 42, 13);

    Del = new QPushButton(QStringLiteral("Удалить"), this);
    Del->setObjectName("Del");
    place(Del, 0, 296, 75, 25);
    DelCh = new QCheckBox(QStringLiteral("Удалить файлы программы"), this);
    DelCh->setObjectName("DelCh");
    place(DelCh, 88, 301, 161, 17);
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
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(CopyDlg, &QCheckBox::clicked, this, [this] { CopyDlgClick(); });
    connect(Serial, &QCheckBox::clicked, this, [this] { SerialClick(); });
    SerialClick();
}

bool Page3Programs::singleFileMode() const { return One->isChecked(); }

void Page3Programs::CopyDlgClick()
{
    const bool on = CopyDlg->isChecked();
    One->setEnabled(on);
    Many->setEnabled(on);
    OpenFile->setEnabled(on);
}

void Page3Programs::SerialClick() { theme::setEditEnabled(Ser, Serial->isChecked()); }

} // namespace quenlo
