// Finishing: the catalogue, the launcher, the icon and AutoRun.inf go into the target folder.
#include "base/appdir.h"
#include "base/atomicfile.h"
#include "base/copyfile.h"
#include "base/error.h"
#include "base/fd.h"
#include "base/openfolder.h"
#include "base/guard.h"
#include "base/messagebox.h"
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

void TForm1::WriteFinishingFiles()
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
    // The launcher and the icon are never replaced, and a failed copy is not reported.
    if (page4->AutoRun->isChecked())
        copyFileWithoutReplacing(AppDir() + QStringLiteral("EXE/Autorun.exe"), folder.get(), "Autorun.exe");
    if (page4->Ico->isChecked() && !page4->OpenIco->fileName().isEmpty())
        copyFileWithoutReplacing(page4->OpenIco->fileName(), folder.get(), "Icon.ico");
    writeAutoRunInf(folder.get(), autoRunInf);
}

void TForm1::FinishClick()
{
    if (page4->TXT->isChecked() && !ConfirmCatalogueOverwrite())
        return;
    if (guarded([this] { WriteFinishingFiles(); })) {
        m_finished = true;
        close();
    }
}

void TForm1::FolderClick()
{
    guarded([this] { ExecuteFile(TargetDir, QString()); });
}

} // namespace quenlo
