/*
 * Builds the texts of the replace and delete questions and shows them, like errors, in message
 * boxes. Each box goes through onWindowThread(), which blocks the asking thread until the box is
 * answered, so the answer can be written straight into a local variable of the caller.
 */
#include "messageprompts.h"

#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QThread>

namespace quenlo::shell {

void onWindowThread(const std::function<void()> &call)
{
    QCoreApplication *app = QCoreApplication::instance();
    // A blocking queued call to the thread it is made from would deadlock, hence the direct call
    // there.
    if (!app || QThread::currentThread() == app->thread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(app, call, Qt::BlockingQueuedConnection);
}

QString MessagePrompts::replaceQuestion(const QString &destination)
{
    return QCoreApplication::translate("Shell", "\"%1\" already exists.\n\nDo you want to replace it?").arg(destination);
}

// One path is quoted by name; three give "these 3 items".
QString MessagePrompts::deleteQuestion(const QStringList &paths, bool toTrash)
{
    const QString what = paths.size() == 1 ? QStringLiteral("\"%1\"").arg(paths.front())
                                           : QCoreApplication::translate("Shell", "these %1 items").arg(paths.size());
    return toTrash ? QCoreApplication::translate("Shell", "Are you sure you want to move %1 to the trash?").arg(what)
                   : QCoreApplication::translate("Shell", "Are you sure you want to permanently delete %1?").arg(what);
}

ReplaceAnswer MessagePrompts::confirmReplace(const QString &destination)
{
    MsgAnswer answer = MsgAnswer::Cancel;
    onWindowThread([&] { answer = MessageDlg(replaceQuestion(destination), MsgKind::Warning, MsgButtons::YesNo); });
    // Anything but Yes or No, such as a closed box, ends the whole operation rather than skipping
    // one file.
    switch (answer) {
    case MsgAnswer::Yes:
        return ReplaceAnswer::Replace;
    case MsgAnswer::No:
        return ReplaceAnswer::Skip;
    default:
        return ReplaceAnswer::CancelAll;
    }
}

bool MessagePrompts::confirmDelete(const QStringList &paths, bool toTrash)
{
    MsgAnswer answer = MsgAnswer::Cancel;
    onWindowThread([&] { answer = MessageDlg(deleteQuestion(paths, toTrash), MsgKind::Warning, MsgButtons::YesNo); });
    return answer == MsgAnswer::Yes;
}

void MessagePrompts::showError(const QString &text)
{
    onWindowThread([&] { MessageDlg(text, MsgKind::Error, MsgButtons::Ok); });
}

} // namespace quenlo::shell
