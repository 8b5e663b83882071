#pragma once

#include "progress/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quenlo {

// The shell's progress window: what is being worked on, how much is done, and Cancel. Escape and
// the close box cancel too; the window goes away only when the work has stopped.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(OperationKind kind, Progress &progress, QWidget *owner);

    void refresh();

protected:
    void reject() override;

private:
    OperationKind m_kind;
    Progress &m_progress;
    QLabel *m_action;
    QLabel *m_current;
    QLabel *m_amount;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};

} // namespace quenlo
