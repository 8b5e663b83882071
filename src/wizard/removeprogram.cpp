// Removing programs.
#include "base/guard.h"
#include "catalogue/catalogue.h"
#include "catalogue/programrecords.h"
#include "catalogue/view/catalogueview.h"
#include "fileops/confined/programremoval.h"
#include "fileops/shell/myunit.h"
#include "folderdeletion.h"
#include "page3programs.h"
#include "tform1.h"

#include <QCheckBox>

#include <cerrno>

namespace quenlo {

bool deleteThroughShell(int parentFd, int folderFd, const std::string &name, const std::string &path)
{
    shell::OpenedFolderDelete request;
    request.parentFd = parentFd;
    request.folderFd = folderFd;
    request.name = name;
    request.path = path;
    return shell::DeleteOpenedFolder(request) == 0;
}

namespace {

void reportUnreached(const confined::RemovalPlan &plan)
{
    shell::OpenedFolderDelete request;
    request.path = plan.programPath;
    request.error = plan.walk.error() != 0 ? plan.walk.error() : EIO;
    shell::DeleteOpenedFolder(request);
}

struct FilesRemoval {
    bool recount = false;   // the target folder may have changed
    bool keepEntry = false; // the shell could not delete them: the user may try again
};

FilesRemoval removeProgramFiles(const QString &targetDir, const QString &pathEntry, const QStringList &otherEntries)
{
    using Verdict = confined::RemovalPlan::Verdict;
    confined::RemovalPlan plan = confined::planRemoval(targetDir, pathEntry, otherEntries);
    switch (plan.verdict) {
    case Verdict::Allowed:
        // A failure may come after a part was deleted: count again either way.
        return {true, !confined::removeProgramFolder(plan, deleteThroughShell)};
    case Verdict::Missing: // nothing left to delete
        reportUnreached(plan);
        return {true, false};
    case Verdict::Failed:
        reportUnreached(plan);
        return {false, true};
    case Verdict::Refused:
        break;
    }
    MessageBeep();
    MessageDlg(QStringLiteral("Файлы программы не были удалены: путь в каталоге указывает не на "
                              "папку этой программы внутри целевой папки. (Читайте README.TXT)"),
               MsgKind::Warning, MsgButtons::Ok);
    return {};
}

} // namespace

void TForm1::DelClick()
{
    guarded([this] {
        Catalogue &catalogue = *page3->catalogue;
        const QModelIndex selected = page3->TreeView1->selectedEntry();
        if (!selected.isValid())
            return;
        if (page3->DelCh->isChecked()) {
            const QModelIndex pathEntry = catalogue.entryAt(catalogue.absoluteIndex(selected) + 1);
            // Files go only with a program record: a top-level entry whose first child names them.
            const bool programRecord = !selected.parent().isValid() && pathEntry.parent() == selected;
            if (programRecord) {
                const FilesRemoval removal =
                    removeProgramFiles(TargetDir, catalogue.text(pathEntry), programPaths(catalogue, selected));
                if (removal.recount)
                    RefreshUsedSpace(RefreshStep::AfterDelete);
                if (removal.keepEntry)
                    return; // the shell's window has said why
            }
        }
        catalogue.remove(selected);
        // The next entry is now selected: a second Enter on Del would delete it with no question.
        page3->TreeView1->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace quenlo
