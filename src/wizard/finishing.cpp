// Finishing: the catalogue, the launcher, the icon and AutoRun.inf go into the target folder.
#include "base/appdir.h"
#include "base/atomicfile.h"
#include "base/copyfile.h"
#include "base/error.h"
#include "base/fd.h"
#include "base/openfolder.h"
#include "ui/guard.h"
#include "ui/messagebox.h"
#include "base/paths.h"
#include "base/tempfile.h"
#include "catalogue/catalogue.h"
#include "fileops/shell/myunit.h"
#include "filedialogs.h"
#include "page3programs.h"
#include "page4options.h"
#include "tform1.h"

#include <QCheckBox>
#include <QFile>

namespace quenlo {

namespace {

void writeAutoRunInf(int folder, const QString &path)
{
    const WriteOutcome outcome =
        replaceFileAt(folder, "AutoRun.inf", "[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=ICON.ICO\r\n");
    if (!outcome.ok())
        raiseIoError(outcome.error, path);
}

// Empty when the copy was made or had nothing to do (the file is there already, or its source is
// missing); else what went wrong, for the user.
QString copyProblem(const QString &source, int folder, const QByteArray &name, const QString &consequence)
{
    const FileCopyResult copy = copyFileWithoutReplacing(source, folder, name);
    if (copy.outcome != FileCopyResult::Outcome::Failed)
        return QString();
    return QStringLiteral("Файл %1 не записан в целевую папку: %2. %3")
        .arg(QString::fromLatin1(name), systemErrorText(copy.error), consequence);
}

} // namespace

bool TForm1::ConfirmCatalogueOverwrite()
{
    const std::optional<QString> question =
        m_catalogueSource.overwriteQuestion(nativepath::join(TargetDir, QStringLiteral("Files.txt")));
    if (!question)
        return true;
    if (MessageDlg(*question, MsgKind::Warning, MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes)
        return false;
    m_catalogueSource.overwriteAllowed();
    return true;
}

void TForm1::WriteCatalogue()
{
    // As Finish writes it: by name in the opened target folder, never through a link there.
    const QString catalogueFile = nativepath::join(TargetDir, QStringLiteral("Files.txt"));
    const Fd folder = openFolderForNames(TargetDir);
    if (!folder.valid())
        throw RuntimeError(cannotCreateText(catalogueFile, errno));
    page3->catalogue->saveAt(folder.get(), "Files.txt", catalogueFile);
}

bool TForm1::WriteFinishingFiles()
{
    const QString catalogueFile = nativepath::join(TargetDir, QStringLiteral("Files.txt"));
    const QString autoRunInf = nativepath::join(TargetDir, QStringLiteral("AutoRun.inf"));
    // Everything below is written by name in this folder, so a link in it is never followed.
    const Fd folder = openFolderForNames(TargetDir);
    if (!folder.valid()) {
        const int err = errno;
        if (page4->TXT->isChecked())
            throw RuntimeError(cannotCreateText(catalogueFile, err));
        raiseIoError(err, autoRunInf);
    }
    tempfile::removeLeftovers(folder.get());

    if (page4->TXT->isChecked())
        page3->catalogue->saveAt(folder.get(), "Files.txt", catalogueFile);
    // The launcher and the icon are never replaced, and a missing one is skipped; a copy that
    // fails leaves a disc that does not start by itself, which the user must hear of.
    QStringList problems;
    if (page4->AutoRun->isChecked())
        problems << copyProblem(AppDir() + QStringLiteral("EXE/Autorun.exe"), folder.get(), "Autorun.exe",
                                QStringLiteral("Диск не будет запускаться сам."));
    if (page4->Ico->isChecked() && !page4->OpenIco->fileName().isEmpty())
        problems << copyProblem(page4->OpenIco->fileName(), folder.get(), "Icon.ico",
                                QStringLiteral("Диск будет показан без своего значка."));
    writeAutoRunInf(folder.get(), autoRunInf);
    problems.removeAll(QString());
    if (problems.isEmpty())
        return true;
    MessageDlg(problems.join(u'\n'), MsgKind::Warning, MsgButtons::Ok);
    return false;
}

void TForm1::FinishClick()
{
    if (page4->TXT->isChecked() && !ConfirmCatalogueOverwrite())
        return;
    // After a failed copy the window stays: the user may free space and press Finish again.
    bool complete = false;
    if (guarded([this, &complete] { complete = WriteFinishingFiles(); }) && complete) {
        m_finished = true;
        close();
    }
}

void TForm1::FolderClick()
{
    guarded([this] {
        // 32 and below is the shell's failure; without a file manager the click would do nothing.
        if (ExecuteFile(TargetDir, QString()) <= 32)
            MessageDlg(QStringLiteral("Папка не открыта: не найден файловый менеджер, который может её показать.\n"
                                      "Откройте её сами: %1")
                           .arg(TargetDir),
                       MsgKind::Warning, MsgButtons::Ok);
    });
}

} // namespace quenlo
