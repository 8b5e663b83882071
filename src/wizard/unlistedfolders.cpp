// Reopening a prepared folder, and the program folders on disk that its catalogue does not name.
#include "base/messagebox.h"
#include "base/tempfile.h"
#include "base/workerthread.h"
#include "catalogue/catalogue.h"
#include "catalogue/programrecords.h"
#include "disc/cataloguecheck.h"
#include "disc/discrules.h"
#include "fileops/confined/programremoval.h"
#include "folderdeletion.h"
#include "page3programs.h"
#include "tform1.h"
#include "base/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quenlo {

bool TForm1::ReportUnlistedFolders(const QString &folder)
{
    const QStringList paths = programPaths(*page3->catalogue);
    const QStringList unlisted = disc::unlistedProgramFolders(paths, folder);
    if (unlisted.isEmpty())
        return true;
    // Yes deletes for good: Enter keeps them.
    const MsgAnswer answer = MessageDlg(QStringLiteral("На диске есть папки, которых нет в каталоге:\n%1\n\n"
                                                       "Удалить их со всем содержимым? «No» оставит их в папке.")
                                            .arg(disc::listFew(unlisted)),
                                        MsgKind::Warning, MsgButtons::YesNo, MsgAnswer::No);
    if (answer == MsgAnswer::Yes) {
        // Walked down from the folder without following links, like any program's removal.
        for (const QString &relative : unlisted) {
            const QString entry = QString(relative).replace(u'/', u'\\') + u'\\';
            confined::RemovalPlan plan = confined::planRemoval(folder, entry, paths);
            if (plan.allowed())
                confined::removeProgramFolder(plan, deleteThroughShell);
        }
    }
    return answer != MsgAnswer::Cancel;
}

void TForm1::LoadPreparedFolder(const QString &catalogueFile)
{
    const QString folder = QFileInfo(catalogueFile).absolutePath();
    // Only the window that holds the folder may change it; another one leaves it alone.
    FolderLock probe;
    if (!m_targetLock.isOn(folder) && probe.take(folder) == FolderLock::Result::Busy) {
        MessageDlg(QStringLiteral("Папка «%1» уже открыта в другом окне Quenlo, её каталог не загружен. Закройте её "
                                  "там и откройте снова.")
                       .arg(QDir::toNativeSeparators(folder)),
                   MsgKind::Error, MsgButtons::Ok);
        return;
    }
    page3->catalogue->load(catalogueFile);
    runKeepingWindowsPainted([native = nativepath::encode(folder)] { tempfile::removeLeftoversBelow(native); });
    ReportUnlistedFolders(folder);
}

} // namespace quenlo
