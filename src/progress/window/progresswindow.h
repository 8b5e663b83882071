#pragma once

#include "progress/rateestimate.h"
#include "progress/sizetext.h"
#include "progress/progress.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quenlo {

// The shell's progress window: what is being worked on, how much is done, the speed and the time
// left once they can be estimated, and Cancel. Escape and the close box cancel too; the window
// goes away only when the work has stopped.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(OperationKind kind, Progress &progress, QWidget *owner);

    void refresh();
    // The same at a given time since the window opened (tests).
    void refresh(qint64 elapsedMs);

protected:
    void reject() override;

private:
    QString estimateText(sizetext::Language language, bool items) const;

    OperationKind m_kind;
    Progress &m_progress;
    QLabel *m_action;
    QLabel *m_current;
    QLabel *m_amount;
    QLabel *m_estimate;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QElapsedTimer m_clock;
    RateEstimate m_rate;
};

} // namespace quenlo
