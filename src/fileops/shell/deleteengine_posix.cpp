/*
 * Deletes files and folder trees, or hands paths to a trash function. run checks every path and
 * asks once before the first one is touched, then handles them in order and stops at the first
 * failure; what is gone by then stays gone. removePath opens the parent folder, and from there
 * removeEntry, removeFolder, emptyFolder and unlinkFile call each other with an open descriptor
 * plus one name, so the full path is not looked up again on the way down. removeOpenedFolder
 * enters the same recursion from a folder the caller has already opened.
 */
#include "deleteengine.h"

#include "base/paths.h"
#include "nativefs.h"
#include "progress/progress.h"
#include "prompts.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::shell {

bool moveToDesktopTrash(const QString &path, QString &reason)
{
    QFile file(path);
    if (file.moveToTrash())
        return true;
    reason = file.errorString();
    return false;
}

Outcome DeleteEngine::run(const DeleteRequest &request)
{
    if (request.paths.empty())
        return noPaths(QCoreApplication::translate("Shell", "file to delete"));
    std::vector<std::string> paths;
    QStringList shown;
    for (const auto &given : request.paths) {
        // With a trailing slash, lstat would resolve a link to its folder instead of looking at
        // the link.
        std::string path = nativepath::withoutTrailingSlashes(given);
        Outcome checked = checkPath(path);
        if (checked.failed())
            return checked;
        shown.append(nativepath::decode(path));
        paths.push_back(std::move(path));
    }
    if (request.confirm && !m_prompts.confirmDelete(shown, request.toTrash))
        return Outcome::cancelled();

    for (const auto &path : paths) {
        if (m_progress.cancelRequested())
            return Outcome::cancelled();
        Outcome outcome;
        if (request.toTrash) {
            m_progress.startItem(path);
            QString reason;
            if (m_trash(nativepath::decode(path), reason))
                m_progress.finishItem();
            else
                outcome = Outcome::failure(result::AccessDenied,
                                           QCoreApplication::translate("Shell", "Cannot move \"%1\" to the trash. %2.")
                                               .arg(nativepath::decode(path), reason));
        } else {
            outcome = removePath(path);
        }
        if (outcome.failed())
            return outcome;
    }
    return {};
}

Outcome DeleteEngine::checkPath(const std::string &path) const
{
    if (path == "/")
        return Outcome::failure(result::RootFolder,
                                QCoreApplication::translate("Shell", "Cannot delete \"/\": it is the root folder."));
    const std::string name = nativepath::fileName(path);
    if (name.empty() || name == "." || name == "..")
        return Outcome::failure(
            result::InvalidFiles,
            QCoreApplication::translate("Shell", "Cannot delete \"%1\": it does not name a file or folder.")
                .arg(nativepath::decode(path)));
    struct stat st {};
    // A path missing here is an error, unlike one that vanishes later, which counts as deleted.
    if (::lstat(path.c_str(), &st) != 0)
        return deleteFailure(path, errno);
    return {};
}

Outcome DeleteEngine::removePath(const std::string &path)
{
    const std::string parent = nativepath::parent(path);
    // O_PATH needs no read permission on the parent; the descriptor serves only as the base for
    // the calls below. Links in the parent path are followed, one at the last name is not.
    fs::Fd parentFd(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.valid())
        return deleteFailure(path, errno);
    return removeEntry(parentFd.get(), nativepath::fileName(path), DT_UNKNOWN, path);
}

Outcome DeleteEngine::removeEntry(int folderFd, const std::string &name, unsigned char type, const std::string &path)
{
    if (m_progress.cancelRequested())
        return Outcome::cancelled();
    if (type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Outcome{} : deleteFailure(path, errno);
        // DT_REG stands for everything that is not a folder, links included. The type can be out
        // of date by the time it is used: unlinkFile passes a folder on to removeFolder, and
        // removeFolder passes a non-folder back.
        type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
    }
    return type == DT_DIR ? removeFolder(folderFd, name, path) : unlinkFile(folderFd, name, path);
}

Outcome DeleteEngine::unlinkFile(int folderFd, const std::string &name, const std::string &path)
{
    m_progress.startItem(path);
    if (::unlinkat(folderFd, name.c_str(), 0) != 0) {
        if (errno == EISDIR)
            return removeFolder(folderFd, name, path);
        if (errno != ENOENT)
            return deleteFailure(path, errno);
    }
    m_progress.finishItem();
    return {};
}

Outcome DeleteEngine::removeFolder(int parentFd, const std::string &name, const std::string &path)
{
    // O_NOFOLLOW: a link that took the folder's place is unlinked, its target left alone.
    const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOTDIR || errno == ELOOP)
            return unlinkFile(parentFd, name, path);
        return errno == ENOENT ? Outcome{} : deleteFailure(path, errno);
    }
    m_progress.startItem(path);
    // emptyFolder closes fd on each of its paths, so it must not be closed or used here again.
    Outcome outcome = emptyFolder(fd, path);
    if (outcome.failed())
        return outcome;

    if (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        return deleteFailure(path, errno);
    m_progress.finishItem();
    return {};
}

// Takes over `fd`.
Outcome DeleteEngine::emptyFolder(int fd, const std::string &path)
{
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        // fdopendir owns fd only if it succeeds. errno is saved since close may overwrite it.
        const int err = errno;
        ::close(fd);
        return deleteFailure(path, err);
    }

    // Read the whole folder before changing it.
    std::vector<std::pair<std::string, unsigned char>> entries;
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        if (entryName != "." && entryName != "..")
            entries.emplace_back(std::string(entryName), entry->d_type);
        errno = 0;
    }
    // errno is read before anything else can change it. If the listing failed, the loop below
    // stops at once and nothing from the partial list is deleted.
    Outcome outcome = errno != 0 ? deleteFailure(path, errno) : Outcome{};
    for (const auto &[entryName, entryType] : entries) {
        if (outcome.failed())
            break;
        // The directory stays open during the recursion, so each level of nesting holds one
        // descriptor until its closedir.
        outcome = removeEntry(::dirfd(dir), entryName, entryType, nativepath::join(path, entryName));
    }
    ::closedir(dir);
    return outcome;
}

Outcome DeleteEngine::removeOpenedFolder(int parentFd, int folderFd, const std::string &name, const std::string &path)
{
    struct stat opened {};
    if (::fstat(folderFd, &opened) != 0)
        return deleteFailure(path, errno);
    // Opens the folder a second time, since emptyFolder closes what it is given and the caller
    // keeps folderFd. The new descriptor also starts reading at the first entry.
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return deleteFailure(path, errno);
    m_progress.startItem(path);
    Outcome outcome = emptyFolder(fd, path);
    if (outcome.failed())
        return outcome;

    // The name is removed only while it still is the folder just emptied.
    struct stat named {};
    // If the name is gone or now belongs to another node, nothing is removed and the call still
    // succeeds.
    if (::fstatat(parentFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
        && named.st_ino == opened.st_ino && ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        return deleteFailure(path, errno);
    m_progress.finishItem();
    return {};
}

} // namespace quenlo::shell
