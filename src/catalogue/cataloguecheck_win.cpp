/*
 * Answers the catalogue check's disk questions with Win32 calls, building a full path for each
 * lookup. The walk lists the root, then each category found there, one level down and no further.
 * A folder that cannot be searched gives an empty list, so a failing category stays in the result
 * with no programs.
 */
#include "cataloguecheck_platform.h"

#include "base/paths.h"
#include "base/tempfile.h"

#include <windows.h>

namespace quenlo::disc {
namespace {

// The real sub-folders of `folder`, by name: junctions, links and temporaries left out.
QStringList subFolders(const QString &folder)
{
    QStringList names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW((folder + QStringLiteral("\\*")).toStdWString().c_str(), FindExInfoBasic,
                                           &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        // A junction carries the directory attribute too, so the reparse bit needs its own test.
        // `continue` jumps to the loop condition, which still fetches the next entry.
        if (name == u"." || name == u".." || !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || tempfile::isTemporary(nativepath::encode(name)))
            continue;
        names << name;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    names.sort();
    return names;
}

} // namespace

bool isRegularFileBelow(const QString &folder, const QStringList &parts)
{
    const DWORD attributes = GetFileAttributesW((folder + u'\\' + parts.join(u'\\')).toStdWString().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

QList<std::pair<QString, QStringList>> categoriesAndPrograms(const QString &folder)
{
    QList<std::pair<QString, QStringList>> found;
    for (const QString &category : subFolders(folder))
        found.append({category, subFolders(folder + u'\\' + category)});
    return found;
}

} // namespace quenlo::disc
