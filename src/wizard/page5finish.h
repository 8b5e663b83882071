#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace quenlo {

// Page 5: the closing text, the button that opens the target folder and, where the platform has
// them (discbuttons_posix.cpp), the ones that write it into a disc image and onto a disc.
// The short names are the controls' own: Memo2 the text, Folder the button (its handler is TForm1's).
class Page5Finish : public QWidget {
    Q_OBJECT
public:
    explicit Page5Finish(QWidget *parent = nullptr);

    static QString closingText();

    QPlainTextEdit *Memo2;
    QPushButton *Folder;
    QPushButton *Image = nullptr; // writes the folder into a disc image
    QPushButton *Burn = nullptr;  // writes it onto a disc in a drive
};

} // namespace quenlo
