#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace quenlo {

class IconDialog;

// Page 4: what the finished folder gets besides the programs.
// The short names are the controls' own: Button1 chooses the icon, OpenIco is its dialog.
class Page4Options : public QWidget {
    Q_OBJECT
public:
    explicit Page4Options(QWidget *parent = nullptr);

    void IcoClick();
    void Button1Click();

    QCheckBox *TXT;
    QCheckBox *AutoRun;
    QCheckBox *Ico;
    QPushButton *Button1;
    IconDialog *OpenIco;
};

} // namespace quenlo
