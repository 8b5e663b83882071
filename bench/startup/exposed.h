#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// Ends the program when the watched window is first exposed on the screen.
class QuitWhenExposed : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose)
            QCoreApplication::exit(0);
        return false;
    }
};
