/*
 * Reads a folder tree through lstat into a map, with links recorded by their target text and not
 * entered, so that two trees can be compared as values. A recursive walk carries one map down the
 * levels and keys it by the path relative to the root. The time helpers likewise act on a link
 * itself.
 */
#include "shelltree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::testing {
namespace {

// By bytes: names on disk need not be UTF-8.
QByteArray readAll(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<unreadable>";
    QByteArray bytes;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

void walk(const QByteArray &root, const QByteArray &relative, QMap<QByteArray, QByteArray> &tree)
{
    const QByteArray folder = relative.isEmpty() ? root : root + '/' + relative;
    DIR *dir = ::opendir(folder.constData());
    // An unreadable folder still has its own "dir" entry from the level above but adds nothing
    // below it; a missing root gives an empty map.
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const QByteArray rel = relative.isEmpty() ? name : relative + '/' + name;
        const QByteArray path = root + '/' + rel;
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0)
            continue;
        const QByteArray mode = QByteArray::number(st.st_mode & 07777, 8);
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(path.constData(), target, sizeof target);
            // readlink adds no terminator and gives -1 on failure, so the length is passed
            // explicitly and a failure reads as an empty target.
            tree[rel] = "link " + QByteArray(target, int(std::max<ssize_t>(n, 0)));
        } else if (S_ISDIR(st.st_mode)) {
            tree[rel] = "dir " + mode;
            walk(root, rel, tree);
        } else {
            tree[rel] = "file " + mode + ' ' + readAll(path);
        }
    }
    ::closedir(dir);
}

} // namespace

QMap<QByteArray, QByteArray> treeOf(const QByteArray &root)
{
    QMap<QByteArray, QByteArray> tree;
    walk(root, QByteArray(), tree);
    return tree;
}

qint64 modifiedNs(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool setModified(const QByteArray &path, qint64 seconds)
{
    // The second entry is the modification time; its nonzero nanoseconds expose a copy that keeps
    // whole seconds only.
    const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 123456789}};
    return ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace quenlo::testing
