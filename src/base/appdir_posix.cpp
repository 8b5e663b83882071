/*
 * Answers the platform questions with POSIX calls on paths encoded as the file system expects.
 */
#include "appdir_platform.h"

#include "appdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::appdir_platform {

QString executableFolder()
{
    return QCoreApplication::applicationDirPath() + u'/';
}

QChar separator()
{
    return u'/';
}

bool mayWrite(const QString &folder)
{
    // Creating an entry takes both write and search permission on the folder.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString userFolder()
{
    return userFilesDirFor(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

bool exists(const QString &path)
{
    struct stat st {};
    // lstat lets a dangling link count as existing; errors such as EACCES do too.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

int makeUserFolder(const QString &folder)
{
    // One level at a time, private to the user as configuration folders are.
    const QByteArray path = QFile::encodeName(folder);
    // Starting at 1 skips the root; the trailing "/" makes "/a/b/" yield "/a", then "/a/b".
    for (qsizetype slash = path.indexOf('/', 1); slash >= 0; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = path.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat st {};
    // EEXIST may have meant something other than a folder.
    if (::stat(path.constData(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

} // namespace quenlo::appdir_platform
