/*
 * Converts path lists between the ";" form and the shell's NUL-separated form.
 */
#include "pathlist.h"

namespace quenlo::shell {

QString toShellList(const QString &list)
{
    QString converted = list;
    converted.replace(u';', QChar(u'\0'));
    // "a;b" becomes a, NUL, b, NUL, NUL: the first of the two ends the last path, the second the
    // list.
    converted.append(QChar(u'\0'));
    converted.append(QChar(u'\0'));
    return converted;
}

bool fitsPathList(const QString &path)
{
    return !path.contains(u';');
}

QStringList fromShellList(QStringView shellList)
{
    QStringList paths;
    qsizetype start = 0;
    while (start < shellList.size()) {
        qsizetype end = shellList.indexOf(QChar(u'\0'), start);
        if (end < 0)
            end = shellList.size();
        // An empty path ends the list, so "a;;b" reads back as "a" alone.
        if (end == start)
            break;
        paths.append(shellList.mid(start, end - start).toString());
        start = end + 1;
    }
    return paths;
}

} // namespace quenlo::shell
