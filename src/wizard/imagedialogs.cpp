/*
 * Asks the user for the image's save path and for its volume label, and returns an empty optional
 * when the user cancels. Each ask first looks in its own queue of prepared answers, held in a
 * function-local static: a queued answer is taken from the front and returned before any window is
 * built. The label dialog checks its text in accept(), so a label read after an accepted run has
 * passed that check.
 */
#include "imagedialogs.h"

#include "ui/messagebox.h"
#include "catalogue/discrules.h"
#include "filedialoglook.h"
#include "systemdialog.h"
#include "ui/theme.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <deque>

namespace quenlo {
namespace {

// An entry may itself be nullopt, which stands for a cancelled dialog. It is the empty queue, not
// an empty entry, that makes askImageFile() show the real one.
std::deque<std::optional<QString>> &nextFiles()
{
    static std::deque<std::optional<QString>> answers;
    return answers;
}

std::deque<std::optional<QString>> &nextLabels()
{
    static std::deque<std::optional<QString>> answers;
    return answers;
}

} // namespace

namespace ImageDialogs {
void setNextFile(std::optional<QString> answer)
{
    nextFiles().push_back(std::move(answer));
}
void setNextLabel(std::optional<QString> answer)
{
    nextLabels().push_back(std::move(answer));
}
void reset()
{
    // The queues live as long as the process, so answers left unused would be served to a later
    // ask.
    nextFiles().clear();
    nextLabels().clear();
}
} // namespace ImageDialogs

std::optional<QString> askImageFile(QWidget *parent, const QString &suggested)
{
    if (!nextFiles().empty()) {
        std::optional<QString> answer = nextFiles().front();
        nextFiles().pop_front();
        return answer;
    }
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ImageFile"));
    preferSystemDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    filedialoglook::lookAfter(&dialog);
    dialog.setNameFilter(QStringLiteral("Образ диска (*.iso)"));
    dialog.setDefaultSuffix(QStringLiteral("iso"));
    // The suggestion is split in two: "/home/a/disc.iso" opens the folder "/home/a" with
    // "disc.iso" filled in. A bare file name is resolved against the current directory.
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    // The emptiness test guards constFirst(), which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

QString labelFieldCaption()
{
    return QStringLiteral("Метка диска (до %1 знаков):").arg(disc::MaxLabelLength);
}

LabelDialog::LabelDialog(QWidget *parent, const QString &label)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_edit(new QLineEdit(label, this))
{
    setObjectName(QStringLiteral("LabelDialog"));
    setWindowTitle(QStringLiteral("Метка диска"));
    m_edit->setObjectName(QStringLiteral("Label"));
    m_edit->selectAll();
    QLabel *text = theme::fieldLabel(labelFieldCaption(), m_edit);
    QDialogButtonBox *buttons = theme::acceptCancelButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    m_edit->setMinimumWidth(260);
    // The window takes the layout's size hint and cannot be resized, so the field's minimum width
    // above is what gives it room.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString LabelDialog::label() const
{
    return m_edit->text();
}

void LabelDialog::accept()
{
    const QString problem = disc::labelProblem(label());
    // QDialog::accept() is what ends exec(); returning before it keeps the same window running
    // with the typed text intact.
    if (!problem.isEmpty()) {
        MessageDlg(problem, MsgKind::Warning, MsgButtons::Ok);
        m_edit->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<QString> LabelDialog::ask(QWidget *parent, const QString &label)
{
    if (!nextLabels().empty()) {
        std::optional<QString> answer = nextLabels().front();
        nextLabels().pop_front();
        return answer;
    }
    LabelDialog dialog(parent, label);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.label();
}

} // namespace quenlo
