// Leaving page 2: the target folder and the capacity are checked, and the used space counted.
#include "ui/guard.h"
#include "base/makefolder.h"
#include "base/paths.h"
#include "base/strtoint.h"
#include "page2target.h"
#include "rules/programrules.h"
#include "tform1.h"

#include <QFileInfo>
#include <QLineEdit>

namespace quenlo {

bool TForm1::Page2Step()
{
    if (page2->createMode()) {
        const QString folder = page2->CrDir->text();
        if (!targetRootExists(folder)) {
            MessageDlg(QStringLiteral("Неправильная директория!"), MsgKind::Error, MsgButtons::Ok);
            return false;
        }
        // One level only; a missing parent or an existing folder is no error.
        makeOneFolder(folder);
    } else if (page2->BrDir->text().isEmpty()) {
        MessageBeep();
        MessageDlg(QStringLiteral("Выберите директорию"), MsgKind::Error, MsgButtons::Ok);
        return false;
    }
    if (StrToInt(page2->Size->text()) < 0) {
        MessageDlg(QStringLiteral("Значение не может быть отрицательным!"), MsgKind::Error, MsgButtons::Ok);
        return false;
    }
    // A folder whose name did not read as UTF-8 would be counted and copied into by another name.
    if (nameLostInDecoding(page2->chosenFolder())) {
        MessageDlg(QStringLiteral("Имя целевой папки не в кодировке UTF-8: выберите другую папку."), MsgKind::Error,
                   MsgButtons::Ok);
        return false;
    }
    const QString chosen = page2->chosenFolder();
    switch (m_targetLock.take(chosen)) {
    case FolderLock::Result::Busy:
        MessageDlg(QStringLiteral("Папка «%1» уже открыта в другом окне Quenlo. Закройте её там или выберите "
                                  "другую папку: два окна в одной папке потеряли бы работу друг друга.")
                       .arg(chosen),
                   MsgKind::Error, MsgButtons::Ok);
        return false;
    case FolderLock::Result::Failed:
        m_targetLock.release(); // a folder that cannot be opened holds nothing to guard
        break;
    case FolderLock::Result::Held:
        break;
    }
    TargetDir = chosen;
    RemoveLeftovers(TargetDir);
    // A folder without a catalogue yet (a first Add that was killed) is asked about as a
    // reopened one is; one with a catalogue is asked about when the folder picker loads it.
    if (!QFileInfo(nativepath::join(TargetDir, QStringLiteral("Files.txt"))).isFile())
        ReportUnlistedFolders(TargetDir);
    RefreshUsedSpace(RefreshStep::EnterPage3);
    return true;
}

} // namespace quenlo
