#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace quenlo {

// Page 5: the closing text and the button that opens the target folder.
// The short names are the controls' own: Memo2 the text, Folder the button (its handler is TForm1's).
class Page5Finish : public QWidget {
    Q_OBJECT
public:
    explicit Page5Finish(QWidget *parent = nullptr);

    static QString closingText();

    QPlainTextEdit *Memo2;
    QPushButton *Folder;
};

} // namespace quenlo
