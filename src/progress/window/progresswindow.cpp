/*
 * Polls a shared Progress ten times a second and shows it as a bar, texts and an estimate. refresh
 * takes one snapshot, feeds its count to the rate estimate and picks the display by operation kind
 * and by whether a total is known. Cancelling only sets a flag in Progress; the window stays open
 * until the code that created it takes it down, and the Progress must outlive it.
 */
#include "progresswindow.h"

#include "progress/progress.h"

#include "progress/sizetext.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quenlo {
namespace {

using sizetext::Language;

// Image and burn windows use the program's own Russian texts; copy and delete go through tr.
bool ours(OperationKind kind)
{
    return kind == OperationKind::Image || kind == OperationKind::Burn;
}

QString titleText(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Copy:
        return ProgressWindow::tr("Copying");
    case OperationKind::Delete:
        return ProgressWindow::tr("Deleting");
    case OperationKind::Image:
        return QStringLiteral("Образ диска");
    case OperationKind::Burn:
        return QStringLiteral("Запись диска");
    }
    return QString();
}

QString actionText(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Copy:
        return ProgressWindow::tr("Copying...");
    case OperationKind::Delete:
        return ProgressWindow::tr("Deleting...");
    case OperationKind::Image:
        return QStringLiteral("Запись образа диска...");
    case OperationKind::Burn:
        return QStringLiteral("Запись диска...");
    }
    return QString();
}

} // namespace

ProgressWindow::ProgressWindow(OperationKind kind, Progress &progress, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_kind(kind)
    , m_progress(progress)
    , m_action(new QLabel(this))
    , m_current(new QLabel(this))
    , m_amount(new QLabel(this))
    , m_estimate(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("ShellProgress"));
    setWindowTitle(titleText(kind));
    setWindowModality(Qt::ApplicationModal);
    m_action->setText(actionText(kind));
    m_current->setObjectName(QStringLiteral("current"));
    // A path may hold characters that look like markup; plain text shows them as they are.
    m_current->setTextFormat(Qt::PlainText);
    // refresh elides to this same width, so a long path cannot stretch the fixed-size layout.
    m_current->setMinimumWidth(420);
    m_amount->setObjectName(QStringLiteral("amount"));
    m_estimate->setObjectName(QStringLiteral("estimate"));
    m_bar->setObjectName(QStringLiteral("bar"));
    m_bar->setTextVisible(false);
    m_bar->setAccessibleName(windowTitle());
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_action);
    layout->addWidget(m_current);
    layout->addWidget(m_bar);
    layout->addWidget(m_amount);
    layout->addWidget(m_estimate);
    layout->addLayout(buttons);
    // The window follows its contents' size hint and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The clock must run before the first refresh, which reads elapsed time for its sample.
    m_clock.start();
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { refresh(); });
    timer->start(100);
    refresh();
}

void ProgressWindow::refresh()
{
    refresh(m_clock.elapsed());
}

void ProgressWindow::refresh(qint64 elapsedMs)
{
    const Progress::Snapshot snap = m_progress.snapshot();
    const Language language = ours(m_kind) ? Language::Russian : Language::Platform;
    const auto size = [language](qint64 bytes) { return sizetext::size(bytes, language); };
    m_current->setText(fontMetrics().elidedText(snap.current, Qt::ElideMiddle, m_current->minimumWidth()));
    // Deleting counts items; everything else counts bytes.
    const bool items = m_kind == OperationKind::Delete;
    const qint64 total = items ? snap.itemsTotal : snap.bytesTotal;
    // Done and total must share a unit; when the total first becomes known, sample starts the
    // estimate afresh.
    m_rate.sample(elapsedMs, items ? snap.itemsDone : snap.bytesDone, total);
    if (m_kind == OperationKind::Burn) {
        // The stage goes in `current`; blanking has no byte count, so the bar just moves.
        if (snap.bytesTotal > 0) {
            m_bar->setRange(0, 1000);
            // The bar runs in thousandths: 650 MB of 1300 MB gives 500. The cap holds it at the
            // end if more is done than was announced.
            m_bar->setValue(int(std::min<qint64>(1000, snap.bytesDone * 1000 / snap.bytesTotal)));
            QString amount = QStringLiteral("%1 из %2").arg(size(snap.bytesDone), size(snap.bytesTotal));
            if (snap.bufferFill >= 0)
                amount += QStringLiteral(", буфер привода %1%").arg(snap.bufferFill);
            m_amount->setText(amount);
        } else {
            // A range of 0 to 0 makes Qt show a busy bar with no percentage.
            m_bar->setRange(0, 0);
            m_amount->clear();
        }
    } else if (!items && snap.bytesTotal > 0) {
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(std::min<qint64>(1000, snap.bytesDone * 1000 / snap.bytesTotal)));
        m_amount->setText(m_kind == OperationKind::Copy
                              ? tr("%1 of %2 copied").arg(size(snap.bytesDone), size(snap.bytesTotal))
                              : QStringLiteral("Записано %1 из %2").arg(size(snap.bytesDone), size(snap.bytesTotal)));
    } else if (m_kind == OperationKind::Image) {
        // Before the size is known the folder is being read.
        m_bar->setRange(0, 0);
        m_amount->setText(QStringLiteral("Просмотрено файлов: %1").arg(snap.itemsDone));
    } else {
        // Deleting always lands here, as does a copy whose total is still unknown.
        m_bar->setRange(0, 0);
        m_amount->setText(m_kind == OperationKind::Copy ? tr("%1 copied").arg(size(snap.bytesDone))
                                                        : tr("%1 items deleted").arg(snap.itemsDone));
    }
    m_estimate->setText(estimateText(language, items));
    if (snap.cancelRequested) {
        // The flag may also have been set outside this window, so the texts follow the snapshot
        // rather than the click.
        m_action->setText(ours(m_kind) ? QStringLiteral("Отмена...") : tr("Cancelling..."));
        m_cancel->setEnabled(false);
    }
}

QString ProgressWindow::estimateText(sizetext::Language language, bool items) const
{
    const std::optional<double> rate = m_rate.perSecond();
    if (!rate)
        return QString();
    QString text = items ? sizetext::itemsPerSecond(*rate, language) : sizetext::bytesPerSecond(*rate, language);
    // A speed can be known without a time left, for instance with no total or at zero speed; then
    // the speed stands alone.
    if (const std::optional<qint64> left = m_rate.secondsLeft())
        text += QStringLiteral(", ") + sizetext::timeLeft(*left, language);
    return text;
}

void ProgressWindow::reject()
{
    // QDialog::reject is not called, so the dialog stays up while the work winds down. The refresh
    // that follows disables the button at once instead of at the next tick.
    m_progress.requestCancel();
    refresh();
}

} // namespace quenlo
