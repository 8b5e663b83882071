// Adding a program: its files copied into a category folder, its record on top of the catalogue.
#include "base/guard.h"
#include "base/paths.h"
#include "catalogue/catalogue.h"
#include "fileops/shell/myunit.h"
#include "fileops/shell/pathlist.h"
#include "page3programs.h"
#include "rules/programrules.h"
#include "tform1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <sys/stat.h>

namespace quenlo {
namespace {

const QString kReadme = QStringLiteral(" (Читайте README.TXT)");

// A beep, then the question; only No stops (Yes, Enter and the close box go on).
bool goOnDespite(const QString &text)
{
    MessageBeep();
    return MessageDlg(text + kReadme, MsgKind::Warning, MsgButtons::YesNo) != MsgAnswer::No;
}

void warn(const QString &text)
{
    MessageBeep();
    MessageDlg(text + kReadme, MsgKind::Warning, MsgButtons::Ok);
}

// The field whose text the catalogue or the category list could not store, or none.
QString unstorableField(const Page3Programs &page, const QString &entry)
{
    if (!Catalogue::canStore(page.Name->text()))
        return QStringLiteral("Название программы");
    if (!Catalogue::canStore(page.Cat->currentText()))
        return QStringLiteral("Категория");
    if (page.Serial->isChecked() && !Catalogue::canStore(page.Ser->text()))
        return QStringLiteral("Серийный номер");
    if (!Catalogue::canStore(entry))
        return QStringLiteral("Директория программы");
    return QString();
}

bool listHolds(const QComboBox *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void TForm1::AddClick()
{
    guarded([this] {
        Page3Programs &p = *page3;
        if (p.FileDir->text().isEmpty()
            && !goOnDespite(QStringLiteral("Директория программы не заполнена. Продолжить?")))
            return;
        if (p.Name->text().isEmpty()
            && !goOnDespite(QStringLiteral("Название программы не заполнено. Продолжить?")))
            return;

        if (p.CopyDlg->isChecked()) {
            const ProgramInput input{TargetDir, p.FileDir->text(), p.Name->text(), p.Cat->currentText(),
                                     p.singleFileMode()};
            const QString entry = pathEntry(input);
            if (const QString field = unstorableField(p, entry); !field.isEmpty()) {
                warn(QStringLiteral("Поле «%1» содержит символы, которые нельзя записать в каталог: "
                                    "программа не добавлена.").arg(field));
                return;
            }
            if (!input.category.isEmpty()) {
                if (!input.singleFile && nativepath::folderPart(input.fileDir) == QStringLiteral("/")) {
                    warn(QStringLiteral("Программа находится в корне диска: папку программы скопировать нельзя."));
                    return;
                }
                const ProgramCopy copy = programCopy(input);
                if (!shell::fitsPathList(copy.source) || !shell::fitsPathList(copy.destination)) {
                    warn(QStringLiteral("Путь программы или целевой папки содержит символ «;»: "
                                        "файлы программы скопировать нельзя."));
                    return;
                }
                if (!listHolds(p.Cat, input.category))
                    p.Cat->addItem(input.category);
                // One level; an existing folder or a failure is not reported.
                ::mkdir(QFile::encodeName(categoryFolder(input)).constData(), 0777);
                CopyFiles(0, copy.source, copy.destination, false, false);
                RefreshUsedSpace(RefreshStep::AfterAdd);
            } else {
                warn(QStringLiteral("Файлы не были скопированы."));
            }
            Catalogue &catalogue = *p.catalogue;
            const QModelIndex program = catalogue.addFirst(input.name);
            catalogue.addChild(program, entry);
            catalogue.addChild(program, p.Serial->isChecked() ? p.Ser->text() : QStringLiteral("No Serial"));
        }
        p.FileDir->clear();
        p.Name->clear();
        p.Ser->clear();
    });
}

} // namespace quenlo
