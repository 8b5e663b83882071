// Writing the disc on Windows: the finished folder as an image in the temporary folder, handed
// to Windows' own Disc Image Burner, which asks for the drive and the verify. The window stays
// open.
#include "ui/guard.h"
#include "ui/messagebox.h"
#include "base/strtoint.h"
#include "disc/discimage.h"
#include "catalogue/discrules.h"
#include "disc/imagefile.h"
#include "disc/windowsburner.h"
#include "imagedialogs.h"
#include "page2target.h"
#include "progress/window/operationrunner.h"
#include "tform1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <optional>

namespace quenlo {

void TForm1::BurnClick()
{
    guarded([this] {
        try {
            // Said at once, before any work that could not end in a disc.
            const std::optional<QString> burner = disc::windowsBurner();
            if (!burner) {
                MessageDlg(disc::noWindowsBurner(), MsgKind::Error, MsgButtons::Ok);
                return;
            }
            const std::optional<QString> label = LabelDialog::ask(this, disc::defaultLabel(TargetDir));
            if (!label)
                return;
            const qint64 capacity = disc::capacityBytes(StrToInt(page2->Size->text()));
            // The disc holds the folder as Finish leaves it.
            if (!PrepareFolderForDisc(QStringLiteral("Записать диск всё равно?")))
                return;

            const QString image = disc::burnImagePath();
            QDir().mkpath(QFileInfo(image).absolutePath());
            Progress preparing;
            runWithProgress(OperationKind::Burn, preparing, this, [&] {
                const disc::DiscImage built = disc::DiscImage::build(TargetDir, *label, &preparing);
                disc::checkCapacity(built.size(), capacity);
                disc::writeImageFile(built, image, preparing);
            });

            Progress burning;
            runWithProgress(OperationKind::Burn, burning, this, [&] { disc::runWindowsBurner(*burner, image, burning); });
            if (burning.cancelRequested()) {
                MessageDlg(QStringLiteral("Окно записи Windows ещё открыто. Образ остаётся в\n%1\nдо следующей "
                                          "записи диска.")
                               .arg(image),
                           MsgKind::Information, MsgButtons::Ok);
                return;
            }
            QFile::remove(image);
        } catch (const disc::DiscCancelled &cancelled) {
            MessageDlg(cancelled.message(), MsgKind::Information, MsgButtons::Ok);
        } catch (const disc::DiscError &error) {
            MessageDlg(error.message(), MsgKind::Error, MsgButtons::Ok);
        }
    });
}

} // namespace quenlo
