/*
 * Shows modal message boxes and returns the answer given. MessageDlg and ShowErrorDisplay both go
 * through showBox, which records the box in one shared state, then takes a queued answer, the
 * headless default or a real dialog, in that order. MessageBeep leaves a mark there that the next
 * box picks up. The state is a plain static without a lock, so these calls need to stay on one
 * thread, as Qt widgets do.
 */
#include "messagebox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <deque>

namespace quenlo {
namespace {

// Answers in queued are used first in, first out, one per box, and win over headless; shown grows
// with every box until takeShown or reset empties it.
struct SeamState {
    std::deque<MsgAnswer> queued;
    bool headless = false;
    QList<MessageBoxes::Shown> shown;
    int beeps = 0;
    // Set by MessageBeep, copied into the next recorded box and then cleared, so a beep is tied to
    // one box.
    bool beepPending = false;
};

SeamState &seam()
{
    static SeamState state;
    return state;
}

QString captionFor(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning:
        return QCoreApplication::translate("MessageDlg", "Warning");
    case MsgKind::Error:
        return QCoreApplication::translate("MessageDlg", "Error");
    case MsgKind::Information:
        return QCoreApplication::translate("MessageDlg", "Information");
    }
    return {};
}

QStyle::StandardPixmap iconFor(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MsgKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case MsgKind::Information:
        return QStyle::SP_MessageBoxInformation;
    }
    return QStyle::SP_MessageBoxInformation;
}

// Screen readers announce an alert by themselves, reading its text; a plain dialog they do not.
QAccessibleInterface *alertInterface(const QString &className, QObject *object)
{
    // MessageDialog has no Q_OBJECT, so Qt reports its class as QDialog; the object name tells it
    // from other dialogs. A null result lets Qt try its other factories.
    if (className != QLatin1String("QDialog") || object->objectName() != QLatin1String("MessageDlg"))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::AlertMessage);
}

void announceAsAlerts()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(alertInterface);
        installed = true;
    }
}

// A box of our own: QMessageBox turns its close box into the escape button, and the program
// needs closing to be an answer of its own.
class MessageDialog : public QDialog {
public:
    // Escape maps to the mildest answer the buttons offer: Ok, No or Cancel. The close box instead
    // answers Cancel even where no Cancel button is shown, so a YesNo caller has three outcomes to
    // handle.
    MessageDialog(const QString &caption, const QString &text, MsgKind kind, MsgButtons buttons, MsgAnswer defaultAnswer)
        : QDialog(QApplication::activeWindow(),
                  Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
        , m_escapeAnswer(buttons == MsgButtons::Ok      ? MsgAnswer::Ok
                         : buttons == MsgButtons::YesNo ? MsgAnswer::No
                                                        : MsgAnswer::Cancel)
    {
        announceAsAlerts();
        // alertInterface matches on this name, so it is set before the dialog is shown and
        // queried.
        setObjectName(QStringLiteral("MessageDlg"));
        setWindowTitle(caption);
        setAccessibleDescription(text);
        setModal(true);

        auto *icon = new QLabel(this);
        const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(iconFor(kind), nullptr, this).pixmap(extent, extent));
        icon->setAlignment(Qt::AlignTop);
        icon->setAccessibleName(caption); // the kind of message, as the caption says it
        auto *label = messageText(text);
        label->setAccessibleName(caption);

        auto *top = new QHBoxLayout;
        top->addWidget(icon);
        top->addSpacing(12);
        top->addWidget(label, 1);

        auto *row = new QHBoxLayout;
        row->addStretch();
        if (buttons == MsgButtons::Ok) {
            addButton(row, "OK", QCoreApplication::translate("MessageDlg", "OK"), MsgAnswer::Ok, true);
        } else {
            // The two tests are opposites, so exactly one of Yes and No is the default, and a
            // default of Cancel falls to Yes.
            addButton(row, "&Yes", QCoreApplication::translate("MessageDlg", "&Yes"), MsgAnswer::Yes,
                      defaultAnswer != MsgAnswer::No);
            addButton(row, "&No", QCoreApplication::translate("MessageDlg", "&No"), MsgAnswer::No,
                      defaultAnswer == MsgAnswer::No);
            if (buttons == MsgButtons::YesNoCancel)
                addButton(row, "Cancel", QCoreApplication::translate("MessageDlg", "Cancel"), MsgAnswer::Cancel, false);
        }
        row->addStretch();

        auto *layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addSpacing(8);
        layout->addLayout(row);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    MsgAnswer ask()
    {
        adjustSize();
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            // Centred, and the whole box on the screen, frame included.
            const QRect area = screen->availableGeometry();
            const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                                 frameGeometry().right() - geometry().right(),
                                 frameGeometry().bottom() - geometry().bottom());
            QRect box = rect().marginsAdded(frame);
            box.moveCenter(screen->geometry().center());
            // For an area from 0 to 799 and a box 300 wide the right limit is 799 - 300 + 1 = 500.
            // The inner max keeps the upper bound from dropping below the lower one, which
            // std::clamp requires; an oversized box then sits at the left edge.
            box.moveLeft(std::clamp(box.left(), area.left(), std::max(area.left(), area.right() - box.width() + 1)));
            box.moveTop(std::clamp(box.top(), area.top(), std::max(area.top(), area.bottom() - box.height() + 1)));
            move(box.topLeft());
        }
        // exec blocks until finish calls done; its own result is ignored because the answer
        // travels in m_answer.
        exec();
        return m_answer;
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Caught before QDialog, whose Escape handling would reject and leave m_answer at Cancel
        // instead of the answer chosen for these buttons.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            finish(m_escapeAnswer);
            return;
        }
        QDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        // The base handler is skipped, since it would go through reject; finish ends exec with
        // Cancel.
        finish(MsgAnswer::Cancel);
    }

private:
    // Wrapped as the system's message box wraps: at most about 60 % of the screen wide, long
    // words broken, and no taller than the screen (the rest scrolls).
    static bool hasOverlongWord(const QString &text)
    {
        qsizetype run = 0;
        for (const QChar c : text) {
            run = c.isSpace() ? 0 : run + 1;
            if (run > 300)
                return true;
        }
        return false;
    }

    QTextEdit *messageText(const QString &text)
    {
        auto *view = new QTextEdit(this);
        view->setObjectName(QStringLiteral("text"));
        view->setReadOnly(true);
        view->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Focus stays on the buttons, so Enter and Escape keep working while the text can still be
        // selected with the mouse.
        view->setFocusPolicy(Qt::NoFocus);
        view->setFrameShape(QFrame::NoFrame);
        view->viewport()->setAutoFillBackground(false);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->document()->setDocumentMargin(0);

        const QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                            : QRect(0, 0, 800, 600);
        // What the icon, the spacing and the margins take beside the text.
        const int beside = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this) + 12 + 2 * 11 + 16;
        // On an area 1920 wide with a 32-pixel icon, beside is 32 + 12 + 22 + 16 = 82 and the
        // limit 1152 - 82 = 1070. The floor of 120 keeps it positive on a tiny area.
        const int widest = std::max(120, area.width() * 6 / 10 - beside);
        // Qt looks for a word boundary across the whole of an overlong word on every line, which
        // takes seconds for a 100 KB one; such a text is broken anywhere.
        QTextOption wrapping;
        wrapping.setWrapMode(hasOverlongWord(text) ? QTextOption::WrapAnywhere
                                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Measured on a document of its own; the view then lays the text out once, at that width.
        QTextDocument probe;
        probe.setDefaultFont(view->font());
        probe.setDocumentMargin(0);
        probe.setDefaultTextOption(wrapping);
        probe.setPlainText(text);
        // Short text gets a box no wider than it needs; the fraction is rounded up and a pixel
        // added so the widest line is not wrapped again.
        int width = std::min(widest, int(std::ceil(probe.idealWidth())) + 1);
        probe.setTextWidth(width);
        view->setWordWrapMode(wrapping.wrapMode());
        view->setLineWrapMode(QTextEdit::FixedPixelWidth);
        view->setLineWrapColumnOrWidth(width);
        view->setPlainText(text);
        // Buttons, margins and a title bar take about this much of the height.
        const int tallest = std::max(60, area.height() - 160);
        int height = int(std::ceil(probe.size().height()));
        if (height > tallest) {
            height = tallest;
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // The scroll bar takes its room from outside the text column, so the measured wrapping
            // still holds.
            width += view->verticalScrollBar()->sizeHint().width();
        } else {
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        view->setFixedSize(width, height);
        return view;
    }

    // Tests find a button by its English name whatever the language shown.
    void addButton(QHBoxLayout *row, const char *name, const QString &text, MsgAnswer answer, bool isDefault)
    {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setDefault(isDefault);
        button->setAutoDefault(true);
        if (isDefault)
            button->setFocus();
        connect(button, &QPushButton::clicked, this, [this, answer] { finish(answer); });
        row->addWidget(button);
    }
    void finish(MsgAnswer answer)
    {
        // Stored first, as done ends the loop in ask, which then returns this value.
        m_answer = answer;
        done(0);
    }

    MsgAnswer m_escapeAnswer;
    MsgAnswer m_answer = MsgAnswer::Cancel;
};

MsgAnswer showBox(const QString &caption, const QString &text, MsgKind kind, MsgButtons buttons, bool errorDisplay,
                  MsgAnswer defaultAnswer)
{
    // A box with only OK has one possible default, whatever the caller passed, and headless runs
    // return it.
    if (buttons == MsgButtons::Ok)
        defaultAnswer = MsgAnswer::Ok;
    SeamState &state = seam();
    state.shown.append({caption, text, kind, buttons, errorDisplay, state.beepPending, defaultAnswer});
    state.beepPending = false;
    if (!state.queued.empty()) {
        const MsgAnswer answer = state.queued.front();
        state.queued.pop_front();
        return answer;
    }
    if (state.headless)
        return defaultAnswer;
    MessageDialog dialog(caption, text, kind, buttons, defaultAnswer);
    return dialog.ask();
}

} // namespace

MsgAnswer MessageDlg(const QString &text, MsgKind kind, MsgButtons buttons, MsgAnswer defaultAnswer)
{
    return showBox(captionFor(kind), text, kind, buttons, false, defaultAnswer);
}

QString withFullStop(const QString &message)
{
    // Compares character codes: letters and digits lie above the full stop (46) and get one, while
    // a final '.', '!' (33) or ')' (41) is left alone.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ShowErrorDisplay(const QString &message)
{
    showBox(QStringLiteral("Quenlo"), withFullStop(message), MsgKind::Error, MsgButtons::Ok, true, MsgAnswer::Ok);
}

void MessageBeep()
{
    ++seam().beeps;
    seam().beepPending = true;
    if (!seam().headless)
        QApplication::beep();
}

namespace MessageBoxes {

void queueAnswer(MsgAnswer answer)
{
    seam().queued.push_back(answer);
}
void setHeadless(bool on)
{
    seam().headless = on;
}
QList<Shown> takeShown()
{
    return std::exchange(seam().shown, {});
}
int takeBeeps()
{
    return std::exchange(seam().beeps, 0);
}
void reset()
{
    // Headless is a mode rather than a recorded event, so it survives while queued answers, boxes
    // and beeps are dropped.
    const bool headless = seam().headless;
    seam() = SeamState{};
    seam().headless = headless;
}

} // namespace MessageBoxes
} // namespace quenlo
