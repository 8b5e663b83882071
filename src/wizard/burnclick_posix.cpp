// Writing the disc: the finished target folder as an image stream onto a disc in a drive, then
// read back and compared. The window stays open.
#include "base/error.h"
#include "ui/guard.h"
#include "base/paths.h"
#include "ui/messagebox.h"
#include "progress/sizetext.h"
#include "burndialog.h"
#include "disc/burn/burndrive.h"
#include "disc/burn/burnmessages.h"
#include "disc/burn/burnwriter.h"
#include "disc/burn/imagesource.h"
#include "disc/discimage.h"
#include "catalogue/discrules.h"
#include "progress/window/operationrunner.h"
#include "page4options.h"
#include "tform1.h"

#include <QCheckBox>

#include <memory>
#include <optional>

namespace quenlo {
namespace {

// Looking at the drives can take seconds (a disc spins up, a tray closes): the window keeps
// painting and says what it waits for.
template <typename Work>
void whileShowing(QWidget *owner, const QString &stage, Work work)
{
    Progress progress;
    progress.startItem(stage.toStdString());
    runWithProgress(OperationKind::Burn, progress, owner, work);
}

QList<disc::DriveInfo> scanDrives(QWidget *owner)
{
    QList<disc::DriveInfo> drives;
    whileShowing(owner, QStringLiteral("Поиск приводов и дисков"), [&] { drives = disc::scanDrives(); });
    return drives;
}

QString resultText(const BurnChoice &choice, qint64 size, const std::optional<disc::VerifyOutcome> &verified)
{
    const QString written = sizetext::megabytes(size, sizetext::Language::Russian);
    if (choice.simulate)
        return QStringLiteral("Пробная запись (%1) в приводе %2 прошла без ошибок. Диск не изменён.")
            .arg(written, choice.drive);
    QString text = QStringLiteral("Диск записан (%1) в приводе %2.\n").arg(written, choice.drive);
    if (verified)
        text += verified->message;
    else
        text += QStringLiteral("Проверка не выполнялась.");
    return text;
}

} // namespace

void TForm1::BurnClick()
{
    guarded([this] {
        try {
            const QList<disc::DriveInfo> drives = scanDrives(this);
            if (drives.isEmpty()) {
                MessageDlg(disc::texts::noDrive()
                               + QStringLiteral("\n\nМожно записать образ диска кнопкой «Образ диска…» и записать его "
                                                "позже. Если привод есть, у вас может не быть прав на него: "
                                                "приводы принадлежат группе cdrom (sudo adduser $USER cdrom, "
                                                "затем войдите в систему заново)."),
                           MsgKind::Error, MsgButtons::Ok);
                return;
            }
            const std::optional<BurnChoice> choice =
                BurnDialog::ask(this, drives, disc::defaultLabel(TargetDir), [this] { return scanDrives(this); });
            if (!choice)
                return;
            // The disc holds the folder as Finish leaves it.
            if (!PrepareFolderForDisc(QStringLiteral("Записать диск всё равно?")))
                return;

            Progress preparing;
            std::optional<disc::DiscImage> image;
            runWithProgress(OperationKind::Burn, preparing, this,
                            [&] { image.emplace(disc::DiscImage::build(TargetDir, choice->label, &preparing)); });

            BurnImage(*choice, *image);
        } catch (const disc::DiscCancelled &cancelled) {
            MessageDlg(cancelled.message(), MsgKind::Information, MsgButtons::Ok);
        } catch (const disc::DiscError &error) {
            MessageDlg(error.message(), MsgKind::Error, MsgButtons::Ok);
        }
    });
}

void TForm1::BurnImage(const BurnChoice &choice, const disc::DiscImage &image)
{
    try {
        // The drive is looked at again now: the disc may have changed since the dialog.
        std::unique_ptr<disc::BurnDrive> drive;
        disc::DriveInfo loaded{choice.drive, QString(), disc::MediumInfo{}, QString()};
        whileShowing(this, QStringLiteral("Чтение диска в приводе %1").arg(choice.drive), [&] {
            drive = std::make_unique<disc::BurnDrive>(choice.drive);
            loaded.medium = drive->medium();
        });
        const disc::BurnDecision decision = disc::decideBurn(loaded, image.size());
        if (decision.step == disc::BurnStep::Refuse) {
            MessageDlg(decision.refusal, MsgKind::Error, MsgButtons::Ok);
            return;
        }
        if (decision.step == disc::BurnStep::AskToBlank
            && MessageDlg(disc::texts::askToBlank(choice.drive, loaded.medium.profile), MsgKind::Warning, MsgButtons::YesNo)
                   != MsgAnswer::Yes)
            return;

        disc::WriteSettings settings;
        settings.speedKBps = choice.speedKBps;
        settings.simulate = choice.simulate;
        const bool verify = choice.verify && !choice.simulate && loaded.medium.readable;
        std::optional<disc::VerifyOutcome> verified;
        Progress burning;
        // Whatever happens from here on, the tray opens at the end, before the result is shown.
        drive->setEjectOnRelease(true);
        runWithProgress(OperationKind::Burn, burning, this, [&] {
            if (decision.step == disc::BurnStep::AskToBlank)
                disc::blankDisc(*drive, burning);
            // A file that changed or vanished meanwhile went onto the disc as zeros: an error,
            // before a verify that would only agree with those zeros.
            const disc::ImageFeed feed = disc::imageFeed(image);
            const QByteArray sum = disc::writeImage(*drive, feed.source, image.size(), settings, burning, feed.problems);
            if (verify)
                verified = disc::verifyImage(*drive, image.size(), sum, burning);
        });
        drive.reset();
        const bool good = !verified || verified->ok();
        MessageDlg(resultText(choice, image.size(), verified), good ? MsgKind::Information : MsgKind::Error,
                   MsgButtons::Ok);
    } catch (const RuntimeError &error) {
        // The burner's own failures: a drive that cannot be had, a failed or cancelled write.
        MessageDlg(error.message(), MsgKind::Error, MsgButtons::Ok);
    }
}

} // namespace quenlo
