#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quenlo {

// Page 2: the target folder (created or chosen) and the disc capacity.
// The short names are the controls' own: CrDir the folder to create, BrDir the folder chosen in
// the picker that Open shows, Size the capacity in MB, Label1 its caption.
class Page2Target : public QWidget {
    Q_OBJECT
public:
    explicit Page2Target(QWidget *parent = nullptr);

    bool createMode() const;
    // The folder the page names in its mode, verbatim.
    QString chosenFolder() const;

    void CreateClick();
    void BrowseClick();

    QLineEdit *CrDir;
    QRadioButton *Create;
    QLineEdit *Size;
    QRadioButton *Browse;
    QLineEdit *BrDir;
    QPushButton *Open;
    QLabel *Label1;
};

} // namespace quenlo
