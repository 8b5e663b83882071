// Removing programs.
#include "base/guard.h"
#include "catalogue/catalogue.h"
#include "catalogue/view/catalogueview.h"
#include "fileops/shell/myunit.h"
#include "page3programs.h"
#include "rules/removalrules.h"
#include "tform1.h"

#include <QCheckBox>
#include <QFile>

#include <unistd.h>

namespace quenlo {
namespace {

// The path entries of every program record but `except`.
QStringList otherPathEntries(const Catalogue &catalogue, const QModelIndex &except)
{
    QStringList entries;
    for (int row = 0; row < catalogue.rowCount(); ++row) {
        const QModelIndex program = catalogue.index(row, 0);
        if (program != except && catalogue.rowCount(program) > 0)
            entries << catalogue.text(catalogue.index(0, 0, program));
    }
    return entries;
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
                const RemovalPlan plan =
                    planRemoval(TargetDir, catalogue.text(pathEntry), otherPathEntries(catalogue, selected));
                if (plan.allowed) {
                    DeleteFiles(0, plan.programFolder, false, false);
                    if (!plan.categoryFolder.isEmpty())
                        ::rmdir(QFile::encodeName(plan.categoryFolder).constData());
                    RefreshUsedSpace(RefreshStep::AfterDelete);
                } else {
                    MessageBeep();
                    MessageDlg(QStringLiteral("Файлы программы не были удалены: путь в каталоге указывает не на "
                                              "папку этой программы внутри целевой папки. (Читайте README.TXT)"),
                               MsgKind::Warning, MsgButtons::Ok);
                }
            }
        }
        catalogue.remove(selected);
    });
}

} // namespace quenlo
