/*
 * Builds the page of finishing options, with TXT and AutoRun checked from the start. Ico governs
 * Button1: toggling it enables or disables the button, which opens the icon dialog that the page
 * creates as its child.
 */
#include "page4options.h"

#include "filedialogs.h"
#include "ui/theme.h"

#include <QCheckBox>
#include <QPushButton>

namespace quenlo {

using theme::control;

Page4Options::Page4Options(QWidget *parent)
    : QWidget(parent)
{
    TXT = control<QCheckBox>(this, "TXT", {24, 32, 209, 17}, QStringLiteral("Создать файл TXT (рекомендуется)"));
    TXT->setChecked(true);

    AutoRun = control<QCheckBox>(this, "AutoRun", {24, 80, 265, 17},
                                 QStringLiteral("Копировать файл AutoRun.exe (рекомендуется)"));
    AutoRun->setChecked(true);

    Ico = control<QCheckBox>(this, "Ico", {24, 128, 225, 17}, QStringLiteral("Выбрать файл значка для автозапуска"));

    Button1 = control<QPushButton>(this, "Button1", {248, 126, 75, 22}, QStringLiteral("Открыть"));
    // Ico starts unchecked and toggled() fires only on a change, so the matching start state is
    // set by hand.
    Button1->setEnabled(false);
    Button1->setAccessibleName(QStringLiteral("Открыть значок")); // page 2 has an "Открыть" too

    OpenIco = new IconDialog(this);

    setTabOrder(TXT, AutoRun);
    setTabOrder(AutoRun, Ico);
    setTabOrder(Ico, Button1);

    // toggled() also covers setChecked() from code, so Button1 follows Ico however its state
    // changes.
    connect(Ico, &QCheckBox::toggled, this, [this] { IcoClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void Page4Options::IcoClick()
{
    Button1->setEnabled(Ico->isChecked());
}

void Page4Options::Button1Click()
{
    OpenIco->execute();
}

} // namespace quenlo
