/*
 * Works out from one program's input where its files are copied from and to and what path is
 * recorded for it, and finds names that would not do. programCopy(), pathEntry() and the checks
 * draw on the same helpers for the folder and file names, so a check judges the name that is used.
 * discNameProblem() looks at what the disc can hold, fieldLeavingTheTarget() at names that would
 * lead out of the target folder.
 */
#include "programrules.h"

#include "base/foldername.h"
#include "base/paths.h"

#include <QFileInfo>

namespace quenlo {

static QString folderPart(const QString &path, PathStyle style)
{
    return style == PathStyle::Native ? nativepath::folderPart(path) : winpath::folderPart(path);
}

static QString fileName(const QString &path, PathStyle style)
{
    return style == PathStyle::Native ? nativepath::fileName(path) : winpath::fileName(path);
}

QString ProgramFolderName(const QString &path, PathStyle style)
{
    // For "D:\Games\Quake\q.exe" in Windows style the folder part gets the suffix, its last name
    // is "Quake.exe", and the cut leaves "Quake". The added suffix means the search below finds a
    // match; it takes the first one, so a folder "a.exe.old" gives "a".
    const QString name = fileName(folderPart(path, style) + QStringLiteral(".exe"), style);
    return name.left(name.indexOf(QStringLiteral(".exe"), 0, Qt::CaseSensitive));
}

ProgramCopy programCopy(const ProgramInput &in)
{
    const QString category = categoryFolder(in);
    // With category "Games" and the file "/src/Quake/q.exe", single-file mode with the name "Q1"
    // pairs the file with "Games/Q1/q.exe" under the target. Many-files mode pairs the folder
    // "/src/Quake" with "Games/Quake". This assumes names that normalName() leaves as they are.
    if (in.singleFile)
        return {in.fileDir, nativepath::join(nativepath::join(category, programFolder(in)), recordedFileName(in))};
    return {nativepath::folderPart(in.fileDir), nativepath::join(category, programFolder(in))};
}

QString categoryFolder(const ProgramInput &in)
{
    return nativepath::join(in.targetDir, in.category);
}

QString programFolder(const ProgramInput &in)
{
    // A folder name given from the disk wins over the derived one and is used verbatim, without
    // normalName().
    if (!in.programFolderOnDisk.isEmpty())
        return in.programFolderOnDisk;
    return discnames::normalName(in.singleFile ? in.name : ProgramFolderName(in.fileDir));
}

QString recordedFileName(const ProgramInput &in)
{
    return discnames::normalName(nativepath::fileName(in.fileDir));
}

static std::u16string_view utf16(QStringView text)
{
    // The view points into the caller's text, which has to outlive it.
    return {text.utf16(), size_t(text.size())};
}

QString nameRule(discnames::NameFault fault)
{
    using discnames::NameFault;
    // There is no default case: None, or a value added later without a text, ends in the empty
    // string.
    switch (fault) {
    case NameFault::None:
        break;
    case NameFault::Empty:
        return QStringLiteral("пустое имя");
    case NameFault::DotName:
        return QStringLiteral("«.» и «..» — не имена папок, они ведут в другую папку");
    case NameFault::ForbiddenCharacter:
        return QStringLiteral("знак, которого Windows не допускает в именах (< > : \" / \\ | ? * ; "
                              "и управляющие знаки)");
    case NameFault::OutsideUcs2:
        return QStringLiteral("знак, которого нет в именах на диске (Joliet)");
    case NameFault::TrailingDotOrSpace:
        return QStringLiteral("точка или пробел в конце имени: Windows их отбрасывает, и файл не открыть");
    case NameFault::ReservedName:
        return QStringLiteral("имя устройства Windows (CON, PRN, AUX, NUL, COM1–COM9, LPT1–LPT9, CONIN$, "
                              "CONOUT$, также с расширением)");
    case NameFault::TooLong:
        return QStringLiteral("имя длиннее %1 знаков: на диске оно было бы обрезано").arg(discnames::MaxNameLength);
    }
    return QString();
}

NameProblem discNameProblem(const ProgramInput &in)
{
    const QString programField =
        in.singleFile ? QStringLiteral("Название программы") : QStringLiteral("Директория программы");
    // The names stand in path order and the first fault found is the one reported, under the
    // caption of the field it came from.
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("Категория"), in.category},
        {programField, programFolder(in)},
        {QStringLiteral("Директория программы"), recordedFileName(in)},
    };
    size_t length = 0;
    for (const auto &[field, name] : names) {
        if (name.isEmpty())
            continue;
        if (const discnames::NameFault fault = discnames::nameFault(utf16(name)); fault != discnames::NameFault::None)
            return {field, name, nameRule(fault)};
        // The 1 is the separator before each name but the first: "Games", "Quake" and "q.exe" give
        // 5 + 1 + 5 + 1 + 5 = 17. The target folder's own path is not counted.
        length += (length ? 1 : 0) + size_t(name.size());
    }
    if (length > discnames::MaxPathLength)
        return {QStringLiteral("Директория программы"), pathEntry(in),
                QStringLiteral("путь на диске длиннее %1 знаков: в Joliet его бы не было").arg(discnames::MaxPathLength)};
    return {};
}

QString fieldLeavingTheTarget(const ProgramInput &in)
{
    // The result is the caption of the field at fault, or an empty string when there is none.
    if (!isSingleFolderName(in.category))
        return QStringLiteral("Категория");
    // An empty program folder name copies into the category folder itself, which stays inside.
    if (const QString folder = programFolder(in); !folder.isEmpty() && !isSingleFolderName(folder))
        return in.singleFile ? QStringLiteral("Название программы") : QStringLiteral("Директория программы");
    // Only single-file mode appends the file name to the target path, so only there can "." or
    // ".." lead elsewhere.
    const QString file = nativepath::fileName(in.fileDir);
    if (in.singleFile && (file == u"." || file == u".."))
        return QStringLiteral("Директория программы");
    return QString();
}

bool nameLostInDecoding(const QString &path)
{
    // The replacement character may be a real part of a file name, so the path counts as damaged
    // only when nothing exists under it.
    return path.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path);
}

QString pathEntry(const ProgramInput &in)
{
    const QString folder = programFolder(in);
    // The entry is relative to the target folder and uses backslashes on every platform, as in
    // "Games\Quake\q.exe".
    return in.category + u'\\' + folder + u'\\' + recordedFileName(in);
}

} // namespace quenlo
