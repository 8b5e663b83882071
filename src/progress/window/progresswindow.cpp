/*
 * Shows a running operation by polling: a timer calls refresh ten times a second, which takes one
 * snapshot of the shared Progress and sets the labels and the bar from it. Cancelling goes the
 * other way, as a flag in the same Progress that the engine has to notice; nothing here closes the
 * window. Progress is held by reference and must outlive it.
 */
#include "progresswindow.h"

#include "progress/progress.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quenlo {
namespace {

QString sizeText(qint64 bytes)
{
    // This format divides by 1024 yet writes the short units: 1572864 bytes give "1.5 MB".
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// The disc's megabytes, as its capacity counts them.
QString megabytes(qint64 bytes)
{
    // Decimal megabytes: 734003200 bytes give "734.0" here, where sizeText says "700.0 MB".
    return QString::number(double(bytes) / 1e6, 'f', 1);
}

QString titleText(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Copy:
        return QStringLiteral("Copying");
    case OperationKind::Delete:
        return QStringLiteral("Deleting");
    case OperationKind::Image:
        return QStringLiteral("Образ диска");
    case OperationKind::Burn:
        return QStringLiteral("Запись диска");
    }
    // Reached only by a value outside the enum; with no default case the compiler can warn when a
    // new kind is left out.
    return QString();
}

QString actionText(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Copy:
        return QStringLiteral("Copying...");
    case OperationKind::Delete:
        return QStringLiteral("Deleting...");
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
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("ShellProgress"));
    setWindowTitle(titleText(kind));
    setWindowModality(Qt::ApplicationModal);
    m_action->setText(actionText(kind));
    m_current->setObjectName(QStringLiteral("current"));
    // Without this a file name that looks like markup could be rendered as rich text.
    m_current->setTextFormat(Qt::PlainText);
    // refresh shortens paths to this same width, so a long one cannot widen the window.
    m_current->setMinimumWidth(420);
    m_amount->setObjectName(QStringLiteral("amount"));
    m_bar->setObjectName(QStringLiteral("bar"));
    m_bar->setTextVisible(false);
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
    layout->addLayout(buttons);
    // The dialog follows its size hint as the texts change, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ProgressWindow::refresh);
    timer->start(100);
    // Fills the labels before the first show instead of leaving them empty until the first tick.
    refresh();
}

void ProgressWindow::refresh()
{
    const Progress::Snapshot snap = m_progress.snapshot();
    m_current->setText(fontMetrics().elidedText(snap.current, Qt::ElideMiddle, m_current->minimumWidth()));
    if (m_kind == OperationKind::Burn) {
        // The stage goes in `current`; blanking has no byte count, so the bar just moves.
        if (snap.bytesTotal > 0) {
            m_bar->setRange(0, 1000);
            // Thousandths, because the bar takes an int and byte counts may not fit one: 300 of
            // 700 bytes give 428. The minimum keeps the bar at full when more bytes are done than
            // were announced.
            m_bar->setValue(int(std::min<qint64>(1000, snap.bytesDone * 1000 / snap.bytesTotal)));
            QString amount = QStringLiteral("%1 из %2").arg(sizeText(snap.bytesDone), sizeText(snap.bytesTotal));
            if (snap.bufferFill >= 0)
                amount += QStringLiteral(", буфер привода %1%").arg(snap.bufferFill);
            m_amount->setText(amount);
        } else {
            m_bar->setRange(0, 0);
            m_amount->clear();
        }
    } else if (m_kind != OperationKind::Delete && snap.bytesTotal > 0) {
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(std::min<qint64>(1000, snap.bytesDone * 1000 / snap.bytesTotal)));
        m_amount->setText(
            m_kind == OperationKind::Copy
                ? QStringLiteral("%1 of %2 copied").arg(sizeText(snap.bytesDone), sizeText(snap.bytesTotal))
                : QStringLiteral("Записано %1 из %2 МБ").arg(megabytes(snap.bytesDone), megabytes(snap.bytesTotal)));
    } else if (m_kind == OperationKind::Image) {
        // Before the size is known the folder is being read.
        m_bar->setRange(0, 0);
        m_amount->setText(QStringLiteral("Просмотрено файлов: %1").arg(snap.itemsDone));
    } else {
        // Deleting lands here even when a byte total is set, and a copy does until its total is
        // known. Equal limits of zero make the bar show activity without a value.
        m_bar->setRange(0, 0);
        m_amount->setText(m_kind == OperationKind::Copy ? QStringLiteral("%1 copied").arg(sizeText(snap.bytesDone))
                                                        : QStringLiteral("%1 items deleted").arg(snap.itemsDone));
    }
    // Taken from the snapshot rather than from the click, so a cancel requested elsewhere shows
    // too.
    if (snap.cancelRequested) {
        const bool ours = m_kind == OperationKind::Image || m_kind == OperationKind::Burn;
        m_action->setText(ours ? QStringLiteral("Отмена...") : QStringLiteral("Cancelling..."));
        m_cancel->setEnabled(false);
    }
}

void ProgressWindow::reject()
{
    // QDialog sends Escape and the close box here as well. The base reject is left out on purpose
    // of the rule that the window stays until the work has stopped; calling it would hide the
    // dialog at once.
    m_progress.requestCancel();
    refresh();
}

} // namespace quenlo
