/*
 * Shows the dialog that asks how to write a disc and turns its fields into a BurnChoice. The
 * static ask either hands back a queued answer or runs the dialog modally and reads choice() once
 * it is accepted. Inside the dialog, fillDrives rebuilds the drive list from m_drives, and
 * driveChosen then resets the speed, test write and verify fields to what the selected drive's
 * medium allows. Rows of the drive box and entries of m_drives share the same index, so the two
 * must change together.
 */
#include "burndialog.h"

#include "ui/messagebox.h"
#include "catalogue/discrules.h"
#include "imagedialogs.h"
#include "ui/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <deque>

namespace quenlo {
namespace {

// Answers queue in order, one for each ask. An entry may itself be nullopt, which stands for a
// cancelled dialog, so callers test whether the queue is empty and not whether the entry is.
std::deque<std::optional<BurnChoice>> &nextChoices()
{
    static std::deque<std::optional<BurnChoice>> answers;
    return answers;
}

// The switch has no default, so a compiler can warn when a new state lacks its text; the empty
// string after it only serves a value outside the enum.
QString stateText(const disc::MediumInfo &medium)
{
    using S = disc::MediumInfo::State;
    switch (medium.state) {
    case S::None:
        return QStringLiteral("нет диска");
    case S::Blank:
        return QStringLiteral("чистый");
    case S::Appendable:
        return QStringLiteral("дописываемый");
    case S::Full:
        return QStringLiteral("записан");
    case S::Unsuitable:
        return QStringLiteral("не подходит для записи");
    }
    return QString();
}

} // namespace

namespace BurnDialogs {
void setNextChoice(std::optional<BurnChoice> answer)
{
    nextChoices().push_back(std::move(answer));
}
void reset()
{
    nextChoices().clear();
}
} // namespace BurnDialogs

QString BurnDialog::driveText(const disc::DriveInfo &drive)
{
    QString text = drive.address;
    if (!drive.description.isEmpty())
        text += QStringLiteral(" (%1)").arg(drive.description);
    // A drive with a problem ends here, so nothing is said of its medium.
    if (!drive.problem.isEmpty())
        return text + QStringLiteral(" — недоступен");
    const disc::MediumInfo &medium = drive.medium;
    text += QStringLiteral(" — ");
    if (medium.state == disc::MediumInfo::State::None)
        return text + stateText(medium);
    if (!medium.profile.isEmpty())
        text += medium.profile + QStringLiteral(", ");
    text += stateText(medium);
    // A negative freeBytes leaves the size out, and so does a full disc that cannot be erased. A
    // full erasable CD-RW for which megabytesDown gives 703 reads "CD-RW, записан, свободно 703 МБ
    // после стирания".
    if (medium.freeBytes >= 0 && medium.state != disc::MediumInfo::State::Unsuitable
        && (medium.state != disc::MediumInfo::State::Full || medium.erasable))
        text += QStringLiteral(", свободно %1 МБ").arg(disc::megabytesDown(medium.freeBytes));
    if (medium.erasable && medium.state != disc::MediumInfo::State::Blank)
        text += QStringLiteral(" после стирания");
    return text;
}

BurnDialog::BurnDialog(QWidget *parent, QList<disc::DriveInfo> drives, const QString &label, Scan rescan)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_drives(std::move(drives))
    , m_rescan(std::move(rescan))
    , m_drive(new QComboBox(this))
    , m_speed(new QComboBox(this))
    , m_simulate(new QCheckBox(QStringLiteral("Пробная запись (без лазера, диск не меняется)"), this))
    , m_verify(new QCheckBox(QStringLiteral("Проверить диск после записи"), this))
    , m_label(new QLineEdit(label, this))
{
    setObjectName(QStringLiteral("BurnDialog"));
    setWindowTitle(QStringLiteral("Запись диска"));
    m_drive->setObjectName(QStringLiteral("Drive"));
    m_drive->setMinimumWidth(420);
    m_drive->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_speed->setObjectName(QStringLiteral("Speed"));
    m_simulate->setObjectName(QStringLiteral("Simulate"));
    m_verify->setObjectName(QStringLiteral("Verify"));
    m_verify->setChecked(true);
    m_label->setObjectName(QStringLiteral("Label"));

    auto *refresh = new QPushButton(QStringLiteral("Обновить"), this);
    refresh->setObjectName(QStringLiteral("Refresh"));
    // Push buttons in a QDialog are auto-default, so without this Enter could rescan the drives
    // instead of accepting the dialog.
    refresh->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a dialog made without a rescan ignores the
        // click.
        if (!m_rescan)
            return;
        // Read before fillDrives clears the box. The address is kept rather than the row, because
        // a rescan may move the drive to another row.
        const QString current = choice().drive;
        m_drives = m_rescan();
        fillDrives();
        const int again = m_drive->findData(current);
        // If the drive is gone, findData gives -1 and the row picked by fillDrives stays.
        if (again >= 0)
            m_drive->setCurrentIndex(again);
    });
    auto *driveRow = new QHBoxLayout;
    driveRow->addWidget(m_drive, 1);
    driveRow->addWidget(refresh);

    auto *form = new QFormLayout;
    form->addRow(theme::fieldLabel(QStringLiteral("Привод:"), m_drive), driveRow);
    form->addRow(theme::fieldLabel(QStringLiteral("Скорость:"), m_speed), m_speed);
    form->addRow(theme::fieldLabel(labelFieldCaption(), m_label), m_label);
    QDialogButtonBox *buttons = theme::acceptCancelButtons(this, QStringLiteral("Записать"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_simulate);
    layout->addWidget(m_verify);
    layout->addWidget(buttons);
    // The window follows its size hint and cannot be resized by hand; as the drive box adjusts to
    // its contents, a longer drive text after a rescan widens the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_drive, &QComboBox::currentIndexChanged, this, &BurnDialog::driveChosen);
    fillDrives();
}

void BurnDialog::fillDrives()
{
    // Adding the first item to an empty combo box selects it and emits currentIndexChanged. With
    // signals blocked, driveChosen runs just once, by the direct call at the end, when the list is
    // complete.
    const QSignalBlocker quiet(m_drive);
    m_drive->clear();
    int usable = -1;
    for (const disc::DriveInfo &drive : m_drives) {
        m_drive->addItem(driveText(drive), drive.address);
        if (usable < 0 && drive.problem.isEmpty() && drive.medium.state != disc::MediumInfo::State::None)
            usable = m_drive->count() - 1;
    }
    // Preselects the first drive that works and holds a disc: with a faulty drive, an empty one
    // and a blank disc in that order, row 2 is chosen. If none qualifies, row 0 is taken; with no
    // drives at all the index stays -1, which accept() turns away.
    m_drive->setCurrentIndex(usable >= 0 ? usable : 0);
    driveChosen();
}

void BurnDialog::driveChosen()
{
    const int at = m_drive->currentIndex();
    // Index -1, from an empty list, falls back to a default MediumInfo, so the fields below are
    // still reset.
    const disc::MediumInfo medium = at >= 0 && at < m_drives.size() ? m_drives[at].medium : disc::MediumInfo{};
    m_speed->clear();
    // The entry with value 0, the fastest speed, is present for every medium and comes first, so
    // it is the default after each change of drive.
    m_speed->addItem(disc::speedText(0, medium.isCd), 0);
    for (int speed : medium.writeSpeeds)
        m_speed->addItem(disc::speedText(speed, medium.isCd), speed);
    m_speed->setCurrentIndex(0);
    m_simulate->setEnabled(medium.canSimulate);
    // A disabled check box keeps its tick, and choice() would still report it.
    if (!medium.canSimulate)
        m_simulate->setChecked(false);
    // On by default wherever the drive can read back what it wrote.
    m_verify->setEnabled(medium.readable);
    m_verify->setChecked(medium.readable);
}

BurnChoice BurnDialog::choice() const
{
    BurnChoice choice;
    choice.drive = m_drive->currentData().toString();
    choice.speedKBps = m_speed->currentData().toInt();
    choice.simulate = m_simulate->isChecked();
    choice.verify = m_verify->isChecked();
    choice.label = m_label->text();
    return choice;
}

void BurnDialog::accept()
{
    // The index is negative only when the list has no drives.
    if (m_drive->currentIndex() < 0) {
        MessageDlg(QStringLiteral("Выберите привод."), MsgKind::Warning, MsgButtons::Ok);
        return;
    }
    // Checked before QDialog::accept, so a bad label leaves the dialog open with everything the
    // user entered.
    const QString problem = disc::labelProblem(m_label->text());
    if (!problem.isEmpty()) {
        MessageDlg(problem, MsgKind::Warning, MsgButtons::Ok);
        m_label->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<BurnChoice> BurnDialog::ask(QWidget *parent, const QList<disc::DriveInfo> &drives, const QString &label,
                                          Scan rescan)
{
    if (!nextChoices().empty()) {
        std::optional<BurnChoice> answer = nextChoices().front();
        nextChoices().pop_front();
        return answer;
    }
    BurnDialog dialog(parent, drives, label, std::move(rescan));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace quenlo
