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
    const QString name = fileName(folderPart(path, style) + QStringLiteral(".exe"), style);
    return name.left(name.indexOf(QStringLiteral(".exe"), 0, Qt::CaseSensitive));
}

ProgramCopy programCopy(const ProgramInput &in)
{
    const QString category = categoryFolder(in);
    if (in.singleFile)
        return {in.fileDir, nativepath::join(nativepath::join(category, in.name), nativepath::fileName(in.fileDir))};
    return {nativepath::folderPart(in.fileDir), nativepath::join(category, ProgramFolderName(in.fileDir))};
}

QString categoryFolder(const ProgramInput &in)
{
    return nativepath::join(in.targetDir, in.category);
}

QString programFolder(const ProgramInput &in)
{
    return in.singleFile ? in.name : ProgramFolderName(in.fileDir);
}

QString fieldLeavingTheTarget(const ProgramInput &in)
{
    if (!isSingleFolderName(in.category))
        return QStringLiteral("Категория");
    // An empty program folder name copies into the category folder itself, which stays inside.
    if (const QString folder = programFolder(in); !folder.isEmpty() && !isSingleFolderName(folder))
        return in.singleFile ? QStringLiteral("Название программы") : QStringLiteral("Директория программы");
    const QString file = nativepath::fileName(in.fileDir);
    if (in.singleFile && (file == u"." || file == u".."))
        return QStringLiteral("Директория программы");
    return QString();
}

bool nameLostInDecoding(const QString &path)
{
    return path.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path);
}

QString pathEntry(const ProgramInput &in)
{
    const QString folder = programFolder(in);
    return in.category + u'\\' + folder + u'\\' + nativepath::fileName(in.fileDir);
}

} // namespace quenlo
