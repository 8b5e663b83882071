#pragma once

#include <QObject>

namespace quenlo {

// Keys as the Windows dialog manager treats them, for every window of the program: Enter presses
// the focused push button (Qt presses only default buttons), and Shift+F10 opens the focused
// control's pop-up menu as the Menu key does.
class WindowsKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace quenlo
