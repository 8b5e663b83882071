/*
 * Writes a disc image to the chosen output and words its failures for the user. The bytes pass
 * from the image's layout through iso::writeImage into an ImageFile, which holds them under a
 * temporary name. A throw before the commit destroys that ImageFile uncommitted, so an existing
 * output keeps its content. writeImageFile does not call checkOutput itself.
 */
#include "imagefile.h"

#include "base/error.h"
#include "imagesink.h"
#include "catalogue/discrules.h"
#include "base/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace quenlo::disc {

QString imageWriteFailure(const QString &output, int err)
{
    switch (err) {
    case ENOSPC:
#ifdef EDQUOT // not in mingw's errno.h
    case EDQUOT:
#endif
    case EFBIG:
        return QStringLiteral("Образ «%1» не записан: на диске не хватает места.").arg(output);
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Образ «%1» не записан: нет доступа к папке (%2).").arg(output, systemErrorText(err));
    default:
        return QStringLiteral("Образ «%1» не записан: %2.").arg(output, systemErrorText(err));
    }
}

namespace {

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

void checkOutput(const QString &output, const QString &folder)
{
    const QFileInfo info(output);
    if (info.fileName().isEmpty() || info.isDir())
        throw DiscError(QStringLiteral("«%1» — папка, а не файл образа.").arg(output));
    // The output may not exist yet, so its folder is resolved instead; canonicalFilePath gives an
    // empty string for a path that does not exist.
    const QString parent = canonical(info.absolutePath());
    if (parent.isEmpty())
        throw DiscError(QStringLiteral("Папка «%1» для образа не найдена.").arg(info.absolutePath()));
    const QString target = canonical(folder);
    // The added separator keeps siblings apart: with the folder /a/disc, a parent of /a/disc/x is
    // refused and /a/disc2 is allowed. The root already ends in one.
    if (!target.isEmpty() && (parent == target || parent.startsWith(target == u'/' ? target : target + u'/')))
        throw DiscError(QStringLiteral("Образ нельзя сохранить внутри папки диска «%1»: он попал бы в себя самого. "
                                       "Выберите другую папку.")
                            .arg(folder));
}

void writeImageFile(const DiscImage &image, const QString &output, Progress &progress)
{
    progress.setTotals(image.size(), 1);
    progress.startItem(nativepath::encode(output));
    ImageFile file(output, progress);
    const iso::WriteOutcome outcome = iso::writeImage(image.layout(), file);
    // Tested before the errors, so a cancel is not reported as a failure.
    if (outcome.stopped)
        throw DiscCancelled();
    if (outcome.error)
        throw DiscError(imageWriteFailure(output, outcome.error));
    // A file that changed, grew, shrank, vanished or could not be read: that image would be wrong.
    if (!outcome.changed.empty())
        throw DiscError(QStringLiteral("Образ «%1» не записан: файлы папки изменились во время записи "
                                       "или не читаются.\n\n%2")
                            .arg(output, listFew(image.problems(outcome.changed))));
    // This can still throw, so the item counts as finished only after the rename.
    file.commit();
    progress.finishItem();
}

} // namespace quenlo::disc
