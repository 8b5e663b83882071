#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quenlo {

class Progress;

// Image: writing a disc image; Burn: writing a disc (the program's own actions, so their texts
// are Russian).
enum class OperationKind { Copy, Delete, Image, Burn };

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
