// The disc image: the finished target folder written into one ISO file, the window staying open.
#include "ui/guard.h"
#include "base/paths.h"
#include "ui/messagebox.h"
#include "progress/sizetext.h"
#include "base/strtoint.h"
#include "catalogue/catalogue.h"
#include "catalogue/programrecords.h"
#include "catalogue/cataloguecheck.h"
#include "disc/discimage.h"
#include "catalogue/discrules.h"
#include "disc/imagefile.h"
#include "progress/window/operationrunner.h"
#include "imagedialogs.h"
#include "page2target.h"
#include "page3programs.h"
#include "page4options.h"
#include "tform1.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <optional>

namespace quenlo {
namespace {

// Suggests a file beside the target folder, not inside it: "/data/MyDisc/" gives
// "/data/MyDisc.iso". cleanPath drops the trailing slash, without which fileName() would be empty;
// a root folder has no name and becomes "disc".
QString suggestedImage(const QString &targetDir)
{
    const QFileInfo folder(QDir::cleanPath(targetDir));
    return folder.absolutePath() + u'/' + (folder.fileName().isEmpty() ? QStringLiteral("disc") : folder.fileName())
           + QStringLiteral(".iso");
}

QString sizeText(qint64 bytes)
{
    return QStringLiteral("%1 (%2 байт)")
        .arg(sizetext::megabytes(bytes, sizetext::Language::Russian),
             sizetext::count(bytes, sizetext::Language::Russian));
}

} // namespace

// True means go on: either nothing is missing, and no question is shown, or the user answered Yes.
// The caller's question ends the message.
bool TForm1::ConfirmMissingPrograms(const QString &question)
{
    const QStringList missing = disc::missingCatalogueFiles(programPaths(*page3->catalogue), TargetDir);
    return missing.isEmpty()
           || MessageDlg(QStringLiteral("Этих программ каталога нет в папке или их путь не годится для Windows, "
                                        "с диска они не запустятся:\n%1\n\n%2")
                             .arg(disc::listFew(missing), question),
                         MsgKind::Warning, MsgButtons::YesNo)
                  == MsgAnswer::Yes;
}

// False means the user stopped or unlisted folders were reported. Both checks and the overwrite
// question come before WriteFinishingFiles, so a refusal leaves those files unwritten.
bool TForm1::PrepareFolderForDisc(const QString &question)
{
    if (!ConfirmMissingPrograms(question)
        || (m_catalogueSource.readWhole(nativepath::join(TargetDir, QStringLiteral("Files.txt")))
            && !ReportUnlistedFolders(TargetDir)))
        return false;
    // The question matters only when the catalogue is going to be written, the same condition as
    // in FinishClick.
    if (page4->TXT->isChecked() && !ConfirmCatalogueOverwrite())
        return false;
    WriteFinishingFiles();
    return true;
}

void TForm1::ImageClick()
{
    // Disc errors are caught inside, with their own messages; other exceptions pass out to
    // guarded.
    guarded([this] {
        try {
            const std::optional<QString> output = askImageFile(this, suggestedImage(TargetDir));
            if (!output)
                return;
            // Checked before the label is asked and before the folder is touched. No result is
            // read, so a refusal arrives as an exception.
            disc::checkOutput(*output, TargetDir);
            const std::optional<QString> label = LabelDialog::ask(this, disc::defaultLabel(TargetDir));
            if (!label)
                return;
            // Read ahead of PrepareFolderForDisc, so a failed conversion ends the click before
            // anything is written.
            const qint64 capacity = disc::capacityBytes(StrToInt(page2->Size->text()));

            // The image holds the disc as Finish leaves it.
            if (!PrepareFolderForDisc(QStringLiteral("Записать образ всё равно?")))
                return;

            Progress progress;
            qint64 size = 0;
            runWithProgress(OperationKind::Image, progress, this, [&] {
                const disc::DiscImage image = disc::DiscImage::build(TargetDir, *label, &progress);
                // The size is known once the image is built, so one too large for the disc is
                // refused before its file is written.
                disc::checkCapacity(image.size(), capacity);
                disc::writeImageFile(image, *output, progress);
                // Copied out because the image lives only inside this lambda, while the closing
                // message needs its size.
                size = image.size();
            });
            MessageDlg(QStringLiteral("Образ диска записан:\n%1\nРазмер: %2.").arg(*output, sizeText(size)),
                       MsgKind::Information, MsgButtons::Ok);
        } catch (const disc::DiscCancelled &cancelled) {
            // Cancelling is the user's own choice, so it is shown as information and not as an
            // error.
            MessageDlg(cancelled.message(), MsgKind::Information, MsgButtons::Ok);
        } catch (const disc::DiscError &error) {
            MessageDlg(error.message(), MsgKind::Error, MsgButtons::Ok);
        }
    });
}

} // namespace quenlo
