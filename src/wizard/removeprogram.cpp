// Removing programs.
#include "ui/guard.h"
#include "catalogue/catalogue.h"
#include "catalogue/programrecords.h"
#include "catalogue/view/catalogueview.h"
#include "fileops/programs/removal.h"
#include "page3programs.h"
#include "tform1.h"

#include <QCheckBox>

namespace quenlo {
namespace {

void refuse(const QString &text)
{
    MessageBeep();
    MessageDlg(text + QStringLiteral(" (Читайте README.TXT)"), MsgKind::Warning, MsgButtons::Ok);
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
                using Result = programs::FilesRemoval::Result;
                const programs::FilesRemoval removal = programs::removeProgramFiles(TargetDir, catalogue.text(pathEntry),
                                                                                    programPaths(catalogue, selected));
                if (removal.result == Result::Refused)
                    refuse(QStringLiteral("Файлы программы не были удалены: путь в каталоге указывает не на "
                                          "папку этой программы внутри целевой папки."));
                if (removal.result == Result::Ambiguous)
                    refuse(QStringLiteral("Файлы программы не были удалены: путь в каталоге подходит к нескольким "
                                          "папкам, имена которых различаются только регистром букв или формой "
                                          "записи (%1). Запись оставлена в каталоге.")
                               .arg(removal.ambiguous));
                if (removal.recount())
                    RefreshUsedSpace(RefreshStep::AfterDelete);
                if (removal.keepEntry())
                    return; // the shell's window or the message has said why
            }
        }
        catalogue.remove(selected);
        // The next entry is now selected: a second Enter on Del would delete it with no question.
        page3->TreeView1->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace quenlo
