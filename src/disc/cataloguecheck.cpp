#include "cataloguecheck.h"

#include "base/paths.h"
#include "base/tempfile.h"
#include "discrules.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::disc {
namespace {

bool namesFileInside(const QString &discPath, const QString &folder)
{
    // The launcher's own rule: what it refuses to start is as good as missing.
    const discnames::EntryCheck check = discnames::checkEntry(utf16(discPath));
    if (check.fault != discnames::EntryFault::None)
        return false;
    QString native = folder;
    for (const std::u16string &name : check.components) {
        const QString part = QString::fromStdU16String(name);
        if (tempfile::isTemporary(nativepath::encode(part)))
            return false;
        native += u'/' + part;
    }
    struct stat st {};
    return stat(nativepath::encode(native).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The real sub-folders of the folder open at `fd`, by name; links and temporaries left out.
QStringList subFolders(int fd)
{
    QStringList names;
    const int listingFd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listingFd < 0)
        return names;
    DIR *listing = ::fdopendir(listingFd);
    if (!listing) {
        ::close(listingFd);
        return names;
    }
    while (const dirent *entry = ::readdir(listing)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        struct stat st {};
        if (tempfile::isTemporary(name) || ::fstatat(::dirfd(listing), name, &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISDIR(st.st_mode))
            continue;
        names << QFile::decodeName(name);
    }
    ::closedir(listing);
    names.sort();
    return names;
}

} // namespace

QStringList unlistedProgramFolders(const QStringList &discPaths, const QString &folder)
{
    QStringList named;      // "category/program", lower case
    QStringList wholeNamed; // categories that hold a program's file themselves
    for (const QString &path : discPaths) {
        // The last part is the file's name, the others its folders; a doubled "\\" reads as one.
        QStringList parts = path.split(u'\\');
        parts.removeLast();
        parts.removeAll(QString());
        if (parts.size() >= 2)
            named << (parts[0] + u'/' + parts[1]).toLower();
        else if (parts.size() == 1)
            wholeNamed << parts[0].toLower();
    }

    QStringList unlisted;
    const int root = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return unlisted;
    for (const QString &category : subFolders(root)) {
        if (wholeNamed.contains(category.toLower()))
            continue;
        const int fd =
            ::openat(root, QFile::encodeName(category).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        for (const QString &program : subFolders(fd)) {
            const QString relative = category + u'/' + program;
            if (!named.contains(relative.toLower()))
                unlisted << relative;
        }
        ::close(fd);
    }
    ::close(root);
    return unlisted;
}

QStringList missingCatalogueFiles(const QStringList &discPaths, const QString &folder)
{
    QStringList missing;
    for (const QString &path : discPaths)
        if (!namesFileInside(path, folder))
            missing << path;
    return missing;
}

} // namespace quenlo::disc
