#pragma once

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace quenlo::testing {

// Waits for the shell's progress window; once it shows, reads the item it names after a refresh
// or two and presses its Cancel, as a user who saw enough would.
class ProgressWindowCancel {
public:
    ProgressWindowCancel()
    {
        QObject::connect(&m_watcher, &QTimer::timeout, [this] {
            QWidget *window = QApplication::activeModalWidget();
            if (!window || window->objectName() != "ShellProgress")
                return;
            m_watcher.stop();
            modal = window->windowModality() == Qt::ApplicationModal;
            QTest::qWait(250);
            shownFile = window->findChild<QLabel *>("current")->text();
            window->findChild<QPushButton *>("Cancel")->click();
        });
        m_watcher.start(10);
    }

    QString shownFile;
    bool modal = false;

private:
    QTimer m_watcher;
};

} // namespace quenlo::testing
