/*
 * Answers the catalogue check's disk questions with POSIX calls. The folder walk goes through
 * descriptors: the root is opened once, and each category is opened relative to it and listed from
 * its own descriptor. Failures raise nothing: a folder that cannot be opened gives an empty list
 * or is skipped.
 */
#include "cataloguecheck_platform.h"

#include "base/tempfile.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::disc {
namespace {

// The real sub-folders of the folder open at `fd`, by name; links and temporaries left out.
QStringList subFolders(int fd)
{
    QStringList names;
    // fdopendir() takes over the descriptor it is given and closedir() closes it, so the listing
    // gets its own and the caller can still close `fd`.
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

bool isRegularFileBelow(const QString &folder, const QStringList &parts)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(folder + u'/' + parts.join(u'/'));
    // stat() follows links, so a link to a regular file counts here, unlike in the folder walk.
    return stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QList<std::pair<QString, QStringList>> categoriesAndPrograms(const QString &folder)
{
    QList<std::pair<QString, QStringList>> found;
    const int root = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return found;
    for (const QString &category : subFolders(root)) {
        // O_NOFOLLOW skips a category that was replaced by a link after it was listed.
        const int fd =
            ::openat(root, QFile::encodeName(category).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        found.append({category, subFolders(fd)});
        ::close(fd);
    }
    ::close(root);
    return found;
}

} // namespace quenlo::disc
