#pragma once

#include <QList>
#include <QString>

namespace quenlo {

enum class MsgKind { Warning, Error, Information };
// YesNoCancel: "&Yes", "&No" and "Cancel"; Escape answers Cancel.
enum class MsgButtons { Ok, YesNo, YesNoCancel };
// Cancel: the box was closed with its close box or Alt+F4.
enum class MsgAnswer { Ok, Yes, No, Cancel };

// The program's own message: centred, caption and icon by kind, "OK" alone (Enter and Escape
// answer OK) or "&Yes"/"&No" (Yes on Enter, No on Escape). Captions and buttons are English, or
// the user's language where the application loaded a translation.
// A question whose Yes cannot be undone takes No as its default (Enter), `defaultAnswer`.
MsgAnswer MessageDlg(const QString &text, MsgKind kind, MsgButtons buttons, MsgAnswer defaultAnswer = MsgAnswer::Yes);

// The application's error display: caption "Quenlo", error icon, OK, the full-stop rule.
void ShowErrorDisplay(const QString &message);
// A "." is appended when the message is not empty and its last character is above ".".
QString withFullStop(const QString &message);

// MessageBeep(0).
void MessageBeep();

// Test seam: queued answers are taken instead of showing a box; every box asked for is recorded.
namespace MessageBoxes {

struct Shown {
    QString caption;
    QString text;
    MsgKind kind;
    MsgButtons buttons;
    bool errorDisplay;
    bool beepBefore; // a beep came since the box before it
    MsgAnswer defaultAnswer;
};

void queueAnswer(MsgAnswer answer);
// While on, a box without a queued answer is not shown but answered with its default button.
void setHeadless(bool on);
QList<Shown> takeShown();
int takeBeeps();
void reset();

} // namespace MessageBoxes
} // namespace quenlo
