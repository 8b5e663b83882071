#include "page4options.h"

#include "filedialogs.h"
#include "theme.h"

#include <QCheckBox>
#include <QPushButton>

namespace quenlo {

using theme::place;

Page4Options::Page4Options(QWidget *parent) : QWidget(parent)
{
    TXT = new QCheckBox(QStringLiteral("Создать файл TXT (рекомендуется)"), this);
    TXT->setObjectName("TXT");
    place(TXT, 24, 32, 209, 17);
    TXT->setChecked(true);

    AutoRun = new QCheckBox(QStringLiteral("Копировать файл AutoRun.exe (рекомендуется)"), this);
    AutoRun->setObjectName("AutoRun");
    place(AutoRun, 24, 80, 265, 17);
    AutoRun->setChecked(true);

    Ico = new QCheckBox(QStringLiteral("Выбрать файл значка для автозапуска"), this);
    Ico->setObjectName("Ico");
    place(Ico, 24, 128, 225, 17);

    Button1 = new QPushButton(QStringLiteral("Открыть"), this);
    Button1->setObjectName("Button1");
    place(Button1, 248, 126, 75, 22);
    Button1->setEnabled(false);

    OpenIco = new IconDialog(this);

    setTabOrder(TXT, AutoRun);
    setTabOrder(AutoRun, Ico);
    setTabOrder(Ico, Button1);

    connect(Ico, &QCheckBox::toggled, this, [this] { IcoClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void Page4Options::IcoClick() { Button1->setEnabled(Ico->isChecked()); }

void Page4Options::Button1Click() { OpenIco->execute(); }

} // namespace quenlo
