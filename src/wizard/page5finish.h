#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace quenlo {

// Page 5: the closing text and the button that opens the target folder.
class Page5Finish : public QWidget {
    Q_OBJECT
public:
    explicit Page5Finish(QWidget *parent = nullptr);

    static QString closingText();

    QPlainTextEdit *Memo2;
    QPushButton *Folder;
};

} // namespace quenlo
