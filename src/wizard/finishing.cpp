// Finishing: the catalogue, the launcher, the icon and AutoRun.inf go into the target folder.
#include "base/appdir.h"
#include "base/atomicfile.h"
#include "base/copyfile.h"
#include "base/error.h"
#include "base/guard.h"
#include "base/paths.h"
#include "catalogue/catalogue.h"
#include "fileops/shell/myunit.h"
#include "filedialogs.h"
#include "page3programs.h"
#include "page4options.h"
#include "tform1.h"

#include <QCheckBox>

namespace quenlo {

namespace {

void writeAutoRunInf(const QString &path)
{
    const WriteOutcome outcome = writeFileAtomically(path, "[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=ICON.ICO\r\n");
    if (!outcome.ok())
        raiseIoError(outcome.error, path);
}

} // namespace

void TForm1::WriteCatalogue()
{
    page3->catalogue->save(nativepath::join(TargetDir, QStringLiteral("Files.txt")));
}

void TForm1::WriteFinishingFiles()
{
    if (page4->TXT->isChecked())
        WriteCatalogue();
    // The launcher and the icon are never replaced, and a failed copy is not reported.
    if (page4->AutoRun->isChecked())
        copyFileWithoutReplacing(AppDir() + QStringLiteral("EXE/Autorun.exe"),
                                 nativepath::join(TargetDir, QStringLiteral("Autorun.exe")));
    if (page4->Ico->isChecked() && !page4->OpenIco->fileName().isEmpty())
        copyFileWithoutReplacing(page4->OpenIco->fileName(), nativepath::join(TargetDir, QStringLiteral("Icon.ico")));
    writeAutoRunInf(nativepath::join(TargetDir, QStringLiteral("AutoRun.inf")));
}

void TForm1::FinishClick()
{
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
