// Adding a program: its files copied into a category folder, its record on top of the catalogue.
#include "ui/guard.h"
#include "base/paths.h"
#include "catalogue/catalogue.h"
#include "catalogue/programrecords.h"
#include "discnames/samename.h"
#include "fileops/programs/destination.h"
#include "fileops/programs/programcopy.h"
#include "fileops/shell/pathlist.h"
#include "page3programs.h"
#include "progress/window/operationrunner.h"
#include "progress/progress.h"
#include "rules/programrules.h"
#include "rules/sourcenames.h"
#include "tform1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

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
QString unstorableField(const Page3Programs &page, const ProgramInput &input, const QString &entry)
{
    if (!Catalogue::canStore(input.name))
        return QStringLiteral("Название программы");
    if (!Catalogue::canStore(input.category))
        return QStringLiteral("Категория");
    if (page.Serial->isChecked() && !Catalogue::canStore(page.Ser->text()))
        return QStringLiteral("Серийный номер");
    if (!Catalogue::canStore(entry))
        return QStringLiteral("Директория программы");
    return QString();
}

// False, after saying which name of which field breaks which rule, when the disc cannot hold
// one of the entry's names.
bool refuseDiscName(const ProgramInput &input)
{
    const NameProblem problem = discNameProblem(input);
    if (problem.field.isEmpty())
        return true;
    warn(QStringLiteral("Поле «%1»: «%2» — %3. Программа не добавлена.").arg(problem.field, problem.name, problem.rule));
    return false;
}

bool listHolds(const QComboBox *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

programs::ProgramPlace placeOf(const ProgramInput &input)
{
    return {input.targetDir, input.category, programFolder(input)};
}

// Windows finds "Games" when "GAMES" is typed: the copy goes into the folder that is there, and
// the path entry spells it so.
void spellAsOnDisk(ProgramInput &input)
{
    const programs::ProgramPlace spelt = programs::spelledAsOnDisk(placeOf(input));
    input.category = spelt.category;
    if (spelt.programFolder != programFolder(input))
        input.programFolderOnDisk = spelt.programFolder;
}

// The source folder's own names, checked before anything is copied. False when the user
// cancelled the look through a large folder.
bool sourceNamesFit(QWidget *owner, const ProgramInput &input, const ProgramCopy &copy)
{
    if (input.singleFile) {
        // Its name is checked with the path entry; here only against what the folder holds.
        const QString file = nativepath::fileName(copy.destination);
        const QString there = programs::spellingIn(nativepath::folderPart(copy.destination), file);
        if (there == file)
            return true;
        warn(QStringLiteral("В папке программы на диске уже есть «%1»: «%2» совпадает с ним без учёта регистра букв, "
                            "файлы не скопированы.")
                 .arg(there, file));
        return false;
    }
    const qsizetype prefix = input.category.size() + 1 + programFolder(input).size();
    Progress progress;
    SourceNames found;
    runWithProgress(OperationKind::Copy, progress, owner, [&] {
        found = offendingSourceNames(
            copy.source, prefix, 5,
            [&](const std::string &folder) {
                progress.startItem(folder);
                return !progress.cancelRequested();
            },
            copy.destination);
    });
    if (found.cancelled)
        return false;
    if (found.count == 0)
        return true;
    QStringList lines = found.offences;
    if (found.count > found.offences.size())
        lines << QStringLiteral("…");
    lines << QStringLiteral("(всего: %1)").arg(found.count);
    warn(QStringLiteral("В папке программы есть имена, которые Windows не откроет с диска: "
                        "файлы не скопированы.\n%1")
             .arg(lines.join(u'\n')));
    return false;
}

} // namespace

void TForm1::AddClick()
{
    guarded([this] {
        Page3Programs &p = *page3;
        if (p.FileDir->text().isEmpty() && !goOnDespite(QStringLiteral("Директория программы не заполнена. Продолжить?")))
            return;
        if (p.Name->text().isEmpty() && !goOnDespite(QStringLiteral("Название программы не заполнено. Продолжить?")))
            return;

        if (p.CopyDlg->isChecked()) {
            // The record's names in NFC, as the disc gets them.
            ProgramInput input{TargetDir,
                               p.FileDir->text(),
                               discnames::normalName(p.Name->text()),
                               discnames::normalName(p.Cat->currentText()),
                               p.singleFileMode(),
                               {}};
            spellAsOnDisk(input);
            const QString entry = pathEntry(input);
            if (const QString field = unstorableField(p, input, entry); !field.isEmpty()) {
                warn(QStringLiteral("Поле «%1» содержит символы, которые нельзя записать в каталог: "
                                    "программа не добавлена.")
                         .arg(field));
                return;
            }
            if (!input.category.isEmpty()) {
                if (!input.singleFile && nativepath::isRoot(nativepath::folderPart(input.fileDir))) {
                    warn(QStringLiteral("Программа находится в корне диска: папку программы скопировать нельзя."));
                    return;
                }
                const ProgramCopy copy = programCopy(input);
                if (!shell::fitsPathList(copy.source) || !shell::fitsPathList(copy.destination)) {
                    warn(QStringLiteral("Путь программы или целевой папки содержит символ «;»: "
                                        "файлы программы скопировать нельзя."));
                    return;
                }
                if (!refuseDiscName(input))
                    return;
                if (const QString field = fieldLeavingTheTarget(input); !field.isEmpty()) {
                    warn(QStringLiteral("Поле «%1» должно давать имя одной папки (без «/», «\\», «.» и «..»): "
                                        "программа не добавлена.")
                             .arg(field));
                    return;
                }
                if (nameLostInDecoding(input.fileDir) || nameLostInDecoding(input.targetDir)) {
                    warn(QStringLiteral("Путь программы или целевой папки содержит имена не в кодировке UTF-8: "
                                        "файлы программы скопировать нельзя."));
                    return;
                }
                const programs::Destination destination = programs::inspectDestination(placeOf(input));
                if (!destination.refusal.isEmpty()) {
                    warn(QStringLiteral("«%1» — ссылка или файл, а не папка: программа не добавлена.")
                             .arg(destination.refusal));
                    return;
                }
                if (!sourceNamesFit(this, input, copy))
                    return;
                if (!listHolds(p.Cat, input.category))
                    p.Cat->addItem(input.category);
                const bool copied = programs::copyProgram(
                    {placeOf(input), copy.source, copy.destination,
                     input.singleFile ? recordedFileName(input) : nativepath::fileName(input.fileDir),
                     recordedFileName(input)},
                    destination);
                RefreshUsedSpace(RefreshStep::AfterAdd);
                // The shell's window has said why; a record of files that did not arrive would
                // point at nothing on the disc, and the fields stay for another try.
                if (!copied)
                    return;
            } else {
                if (!refuseDiscName(input))
                    return;
                warn(QStringLiteral("Файлы не были скопированы."));
            }
            addProgramRecord(*p.catalogue, input.name, entry,
                             p.Serial->isChecked() ? std::optional(p.Ser->text()) : std::nullopt);
        }
        p.FileDir->clear();
        p.Name->clear();
        p.Ser->clear();
    });
}

} // namespace quenlo
