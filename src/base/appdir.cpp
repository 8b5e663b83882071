#include "appdir.h"

#include <QCoreApplication>

namespace quenlo {

static QString &overriddenAppDir()
{
    static QString dir;
    return dir;
}

QString AppDir()
{
    QString dir = overriddenAppDir().isEmpty() ? QCoreApplication::applicationDirPath()
                                               : overriddenAppDir();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

void setAppDirForTesting(const QString &dir) { overriddenAppDir() = dir; }

} // namespace quenlo
