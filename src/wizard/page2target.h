#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quenlo {

// Page 2: the target folder (created or chosen) and the disc capacity.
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
