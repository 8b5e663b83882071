#include "appdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo {
namespace {

struct Place {
    QString overriddenAppDir;
    QString userDir; // empty: AppDir itself
    bool decided = false;
};

Place &place()
{
    static Place p;
    return p;
}

const Place &decidedPlace()
{
    if (!place().decided)
        decideAppFilesPlace();
    return place();
}

bool exists(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

} // namespace

QString AppDir()
{
    const QString &overridden = place().overriddenAppDir;
    QString dir = overridden.isEmpty() ? QCoreApplication::applicationDirPath() : overridden;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

void setAppDirForTesting(const QString &dir)
{
    place().overriddenAppDir = dir;
    decideAppFilesPlace();
}

QString userFilesDirFor(const QString &xdgConfigHome, const QString &home)
{
    // Relative values are to be ignored, as the base-directory convention says.
    QString base = xdgConfigHome.startsWith(u'/') ? xdgConfigHome : home + QStringLiteral("/.config");
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + QStringLiteral("quenlo/");
}

void decideAppFilesPlace()
{
    Place &p = place();
    const QByteArray dir = QFile::encodeName(AppDir());
    const bool writable = ::access(dir.constData(), W_OK | X_OK) == 0;
    p.userDir = writable ? QString() : userFilesDirFor(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
    p.decided = true;
}

QString userFilesDir()
{
    return decidedPlace().userDir;
}

QString appFileForReading(const QString &name)
{
    const QString &userDir = decidedPlace().userDir;
    if (!userDir.isEmpty() && exists(userDir + name))
        return userDir + name;
    return AppDir() + name;
}

QString appFileForWriting(const QString &name)
{
    const QString &userDir = decidedPlace().userDir;
    return (userDir.isEmpty() ? AppDir() : userDir) + name;
}

int prepareAppFileWrite()
{
    const QString &userDir = decidedPlace().userDir;
    if (userDir.isEmpty())
        return 0;
    // One level at a time, private to the user as configuration folders are.
    const QByteArray path = QFile::encodeName(userDir);
    for (qsizetype slash = path.indexOf('/', 1); slash >= 0; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = path.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

} // namespace quenlo
