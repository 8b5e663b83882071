#include "cataloguecheck.h"

#include <QFile>
#include <sys/stat.h>

namespace quenlo::disc {
namespace {

bool namesFileInside(const QString &discPath, const QString &folder)
{
    // A leading "\" is an empty category, and a doubled one reads as one, as on Windows.
    if (discPath.startsWith(u'/') || discPath.contains(u':'))
        return false;
    const QStringList parts = discPath.split(u'\\', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &part : parts)
        if (part == QStringLiteral("..") || part.contains(u'/'))
            return false;
    struct stat st {};
    const QByteArray native = QFile::encodeName(folder + u'/' + parts.join(u'/'));
    return stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

QStringList missingCatalogueFiles(const QStringList &discPaths, const QString &folder)
{
    QStringList missing;
    for (const QString &path : discPaths)
        if (!namesFileInside(path, folder))
            missing << path;
    return missing;
}

} // namespace quenlo::disc
