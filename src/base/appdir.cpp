/*
 * Settles whether the program's files live beside the executable or in a per-user folder, and
 * builds paths from that choice. One static record holds the choice; the first path query fills it
 * in if decideAppFilesPlace has not run yet. Both folders carry a trailing separator, so names are
 * simply appended.
 */
#include "appdir.h"

#include "appdir_platform.h"

#include <QDir>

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

} // namespace

QString AppDir()
{
    // Reads place(), not decidedPlace(): deciding itself calls AppDir(), so the other would
    // recurse.
    const QString &overridden = place().overriddenAppDir;
    // A folder given with "/" reads as the system writes it: "\" on Windows.
    QString dir = QDir::toNativeSeparators(overridden.isEmpty() ? appdir_platform::executableFolder() : overridden);
    const QChar separator = appdir_platform::separator();
    if (!dir.endsWith(separator))
        dir += separator;
    return dir;
}

void setAppDirForTesting(const QString &dir)
{
    place().overriddenAppDir = dir;
    // After the assignment, since the decision probes AppDir().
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

// For example "C:\Data" gives "C:\Data\Quenlo\", while "C:Data" fails the third-character test and
// gives an empty text.
QString userFilesDirForAppData(const QString &appData)
{
    // Only a folder on a drive: a relative value would follow the working folder around.
    const bool absolute = appData.size() >= 3 && appData[0].isLetter() && appData[1] == u':'
                          && (appData[2] == u'\\' || appData[2] == u'/');
    if (!absolute)
        return QString();
    QString base = appData;
    if (!base.endsWith(u'\\') && !base.endsWith(u'/'))
        base += u'\\';
    return base + QStringLiteral("Quenlo\\");
}

void decideAppFilesPlace()
{
    Place &p = place();
    // An empty userFolder() also leaves AppDir as the place, writable or not.
    p.userDir = appdir_platform::mayWrite(AppDir()) ? QString() : appdir_platform::userFolder();
    p.decided = true;
}

QString userFilesDir()
{
    return decidedPlace().userDir;
}

QString appFileForReading(const QString &name)
{
    const QString &userDir = decidedPlace().userDir;
    // Looked up at each call, so a user's copy written later takes over from the next read.
    if (!userDir.isEmpty() && appdir_platform::exists(userDir + name))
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
    return userDir.isEmpty() ? 0 : appdir_platform::makeUserFolder(userDir);
}

} // namespace quenlo
