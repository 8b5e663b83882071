/*
 * Filters key presses to add two Windows habits: Enter clicks a focused button, and Shift+F10 asks
 * for a context menu. A handled key is swallowed by returning true; everything else goes on to the
 * base filter.
 */
#include "windowskeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace quenlo {

bool WindowsKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *widget = static_cast<QWidget *>(watched);

    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        auto *button = qobject_cast<QPushButton *>(widget);
        // Default and auto-default buttons press themselves.
        if (button && !button->autoDefault() && !button->isDefault() && button->isEnabled()) {
            // A held Enter clicks once. Its repeats are still swallowed, or they would travel on
            // to the parent and could press a default button there.
            if (!key->isAutoRepeat())
                button->click();
            return true;
        }
    }

    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier
        && widget->contextMenuPolicy() == Qt::DefaultContextMenu) {
        // Where Qt puts the menu for the Menu key: the middle of the control.
        const QPoint middle = widget->rect().center();
        // Marked as a keyboard request, with the same point in both widget and screen coordinates.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, middle, widget->mapToGlobal(middle));
        QApplication::sendEvent(widget, &menu);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quenlo
