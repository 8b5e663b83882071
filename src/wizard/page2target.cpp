#include "page2target.h"

#include "theme.h"
#include "typinglimit.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quenlo {

using theme::place;

Page2Target::Page2Target(QWidget *parent) : QWidget(parent)
{
    CrDir = new QLineEdit(this);
    CrDir->setObjectName("CrDir");
    place(CrDir, 16, 64, 385, 21);

    Create = new QRadioButton(QStringLiteral("Создать директорию"), this);
    Create->setObjectName("Create");
    place(Create, 16, 40, 129, 17);
    Create->setChecked(true);

    Size = new QLineEdit(QStringLiteral("0"), this);
    Size->setObjectName("Size");
    place(Size, 16, 208, 41, 21);
    new TypingLimit(Size, 4);

    Browse = new QRadioButton(QStringLiteral("Выбрать директорию"), this);
    Browse->setObjectName("Browse");
    place(Browse, 16, 120, 129, 17);
    // The radio button's background in the system active-border colour.
    Browse->setAutoFillBackground(true);
    QPalette browsePalette = Browse->palette();
    browsePalette.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    Browse->setPalette(browsePalette);

    BrDir = new QLineEdit(this);
    BrDir->setObjectName("BrDir");
    place(BrDir, 16, 141, 385, 21);

    Open = new QPushButton(QStringLiteral("Открыть"), this);
    Open->setObjectName("Open");
    place(Open, 408, 140, 75, 22);

    Label1 = new QLabel(QStringLiteral("Введите размер CD-R или CD-RW диса (Мб)"), this);
    Label1->setObjectName("Label1");
    place(Label1, 16, 192, 224, 13);

    auto *mode = new QButtonGroup(this);
    mode->addButton(Create);
    mode->addButton(Browse);

    setTabOrder(CrDir, Create);
    setTabOrder(Create, Size);
    setTabOrder(Size, Browse);
    setTabOrder(Browse, BrDir);
    setTabOrder(BrDir, Open);

    connect(Create, &QRadioButton::toggled, this, [this](bool on) { if (on) CreateClick(); });
    connect(Browse, &QRadioButton::toggled, this, [this](bool on) { if (on) BrowseClick(); });
    CreateClick();
}

bool Page2Target::createMode() const { return CrDir->isEnabled(); }

QString Page2Target::chosenFolder() const { return createMode() ? CrDir->text() : BrDir->text(); }

void Page2Target::CreateClick()
{
    theme::setEditEnabled(CrDir, true);
    theme::setEditEnabled(BrDir, false);
    Open->setEnabled(false);
}

void Page2Target::BrowseClick()
{
    theme::setEditEnabled(CrDir, false);
    theme::setEditEnabled(BrDir, true);
    Open->setEnabled(true);
}

} // namespace quenlo
