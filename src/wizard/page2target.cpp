/*
 * Builds the page's controls at fixed positions and keeps one of the two folder boxes usable at a
 * time. The Create and Browse radio buttons lead to CreateClick and BrowseClick, which switch the
 * boxes and the Open button. createMode and chosenFolder read that enabled state instead of the
 * radio buttons, so a click method has to run on each change of mode.
 */
#include "page2target.h"

#include "radiogroup.h"
#include "ui/theme.h"
#include "typinglimit.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quenlo {

using theme::control;

Page2Target::Page2Target(QWidget *parent)
    : QWidget(parent)
{
    CrDir = control<QLineEdit>(this, "CrDir", {16, 64, 385, 21});

    Create = control<QRadioButton>(this, "Create", {16, 40, 129, 17}, QStringLiteral("Создать директорию"));
    Create->setChecked(true);

    Size = control<QLineEdit>(this, "Size", {16, 208, 41, 21}, QStringLiteral("0"));
    new TypingLimit(Size, 4);

    Browse = control<QRadioButton>(this, "Browse", {16, 120, 129, 17}, QStringLiteral("Выбрать директорию"));
    // The radio button's background in the system active-border colour.
    // Buttons paint their background in the button role, which is not the one coloured here.
    Browse->setBackgroundRole(QPalette::Window);
    Browse->setAutoFillBackground(true);
    // palette() is read into a copy, so the new colour takes effect only once the copy is set
    // back.
    QPalette browsePalette = Browse->palette();
    browsePalette.setColor(QPalette::Window, theme::scrollBarColour());
    Browse->setPalette(browsePalette);

    BrDir = control<QLineEdit>(this, "BrDir", {16, 141, 385, 21});

    Open = control<QPushButton>(this, "Open", {408, 140, 75, 22}, QStringLiteral("Открыть"));

    Label1 =
        control<QLabel>(this, "Label1", {16, 192, 224, 13}, QStringLiteral("Введите размер CD-R или CD-RW диса (Мб)"));

    // The radio buttons are the edit boxes' labels.
    CrDir->setAccessibleName(Create->text());
    BrDir->setAccessibleName(Browse->text());
    Label1->setBuddy(Size);
    Size->setAccessibleName(Label1->text());

    auto *mode = new QButtonGroup(this);
    mode->addButton(Create);
    mode->addButton(Browse);
    tabStopOnChecked(mode);

    setTabOrder(CrDir, Create);
    setTabOrder(Create, Size);
    setTabOrder(Size, Browse);
    setTabOrder(Browse, BrDir);
    setTabOrder(BrDir, Open);

    // A switch fires toggled on both buttons, one going off and one on; only the one going on
    // acts.
    connect(Create, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            CreateClick();
    });
    connect(Browse, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            BrowseClick();
    });
    // Create was checked before the connections existed, so its state has to be applied by hand
    // once.
    CreateClick();
}

bool Page2Target::createMode() const
{
    // isEnabled is also false while a parent is disabled, so ask only while the page itself is
    // enabled.
    return CrDir->isEnabled();
}

QString Page2Target::chosenFolder() const
{
    return createMode() ? CrDir->text() : BrDir->text();
}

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
