// Reopening a prepared folder, and the program folders on disk that its catalogue does not name.
#include "base/error.h"
#include "ui/messagebox.h"
#include "ui/workerthread.h"
#include "catalogue/catalogue.h"
#include "catalogue/programrecords.h"
#include "catalogue/discrules.h"
#include "fileops/programs/leftovers.h"
#include "fileops/programs/unlisted.h"
#include "page3programs.h"
#include "tform1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quenlo {

bool TForm1::ReportUnlistedFolders(const QString &folder)
{
    const QStringList paths = programPaths(*page3->catalogue);
    const QStringList unlisted = programs::unlistedFolders(paths, folder);
    if (unlisted.isEmpty())
        return true;
    // Yes moves them to the trash: Enter keeps them.
    const MsgAnswer answer =
        MessageDlg(QStringLiteral("На диске есть папки, которых нет в каталоге:\n%1\n\n"
                                  "Переместить их со всем содержимым в корзину? Где корзины нет, они будут удалены "
                                  "навсегда. «No» оставит их в папке.")
                       .arg(disc::listFew(unlisted)),
                   MsgKind::Warning, MsgButtons::YesNo, MsgAnswer::No);
    if (answer == MsgAnswer::Yes)
        programs::discardUnlisted(folder, unlisted, paths);
    return answer != MsgAnswer::Cancel;
}

void TForm1::RemoveLeftovers(const QString &folder)
{
    // What killed copies and saves left behind is neither counted nor kept; a big folder takes
    // as long as its count.
    programs::Leftovers removed;
    runKeepingWindowsPainted([&removed, folder] { removed = programs::removeLeftovers(folder); });
    if (removed.copies > 0)
        MessageDlg(QStringLiteral("Копирование программы в папку «%1» было прервано: Quenlo закрылся, не закончив "
                                  "его. Недокопированные файлы удалены.")
                       .arg(folder),
                   MsgKind::Warning, MsgButtons::Ok);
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
    filestxt::Reading reading;
    try {
        reading = page3->catalogue->read(catalogueFile);
    } catch (const RuntimeError &) {
        m_catalogueSource.loaded(catalogueFile, std::nullopt);
        throw;
    }
    m_catalogueSource.loaded(catalogueFile, reading);
    if (const QString notice = readingNotice(reading); !notice.isEmpty())
        MessageDlg(notice, reading.decodedWhole ? MsgKind::Information : MsgKind::Warning, MsgButtons::Ok);
    RemoveLeftovers(folder);
    // A catalogue read in part would make listed programs look unlisted.
    if (m_catalogueSource.readWhole(catalogueFile))
        ReportUnlistedFolders(folder);
    if (reading.levelError)
        throw RuntimeError(reading.levelError->message);
}

} // namespace quenlo
