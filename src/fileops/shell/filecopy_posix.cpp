/*
 * Copies one regular file of a planned operation, from opening the source to reporting the
 * finished item. copy() checks the source and finds the destination's folder, then either hands
 * over to copyDirect() or fills a temporary and lands it. Both ways go through writeContents(),
 * which settles the permissions, moves the bytes and sets the times last. The last destination
 * folder stays open between calls.
 */
#include "filecopy.h"

#include "base/paths.h"
#include "base/tempfile.h"
#include "nativefs.h"
#include "progress/progress.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::shell {
namespace {

bool isLink(int folder, const std::string &name)
{
    struct stat st {};
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

bool FileCopyContext::stopping() const
{
    return stop.load(std::memory_order_relaxed) || progress.cancelRequested();
}

// The callbacks and the flag pointer refer to `context`, so it has to outlive the copier.
FileCopier::FileCopier(FileCopyContext &context)
    : m_context(context)
    , m_contents({context.chunkBytes, [&context] { return context.stopping(); },
                  [&context](qint64 bytes) { context.progress.addBytes(bytes); }, &context.cloneWorks})
{}

Outcome FileCopier::copy(const FileToCopy &file)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer. The type is then
    // checked on the open descriptor, so what is judged is the file that will be read.
    fs::Fd in(::open(file.source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!in.valid())
        return readFailure(file.source, errno);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return readFailure(file.source, errno);
    if (!S_ISREG(st.st_mode))
        return notFileOrFolder(file.source);

    // By name in the destination's folder, which was reached without following a link; a link
    // that took a name's place since the plan is refused, never written through.
    int folder = AT_FDCWD;
    std::string name = file.destination;
    if (file.root >= 0) {
        folder = destinationFolder(file);
        if (folder < 0) {
            const int err = errno;
            return err == ELOOP ? linkAtDestination(nativepath::parent(file.destination))
                                : writeFailure(file.destination, err);
        }
        name = std::string(file.name);
    }

    const mode_t permissions = fs::copiedMode(st.st_mode);
    if (file.direct)
        return copyDirect(file, in.get(), st, folder, name, permissions);

    // A name taken since the plan is found before any byte moves; the landing checks it again.
    struct stat there {};
    if (!file.replaces && ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        return S_ISLNK(there.st_mode) ? linkAtDestination(file.destination) : writeFailure(file.destination, EEXIST);

    // Written under a temporary name and renamed when complete, so the real name only ever
    // holds a whole copy, whatever stops this one.
    tempfile::TempFile out;
    if (const int err = out.create(folder, name, permissions))
        return writeFailure(file.destination, err);

    auto discard = [&](Outcome outcome) {
        out.discard();
        return outcome;
    };
    if (Outcome written = writeContents(file, in.get(), out.fd(), st, permissions); written.failed())
        return discard(std::move(written));
    // A rename would replace the link itself, so a link now in the file's place has to be caught
    // before landing.
    if (file.replaces && isLink(folder, name))
        return discard(linkAtDestination(file.destination));
    if (const int landErr = out.land(file.replaces)) {
        // The name was taken during the copy; this look merely picks which outcome is reported.
        if (landErr == EEXIST && isLink(folder, name))
            return linkAtDestination(file.destination);
        return writeFailure(file.destination, landErr);
    }
    m_context.progress.finishItem();
    return {};
}

Outcome FileCopier::copyDirect(const FileToCopy &file, int in, const struct stat &st, int folder,
                               const std::string &name, mode_t permissions)
{
    fs::Fd out(
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, permissions));
    if (!out.valid())
        return writeFailure(file.destination, errno);
    // What stays of a failed file goes with its folder.
    if (Outcome written = writeContents(file, in, out.get(), st, permissions); written.failed())
        return written;
    // Closed here rather than by the destructor, because some file systems report a failed write
    // only at close.
    if (const int err = out.close())
        return writeFailure(file.destination, err);
    m_context.progress.finishItem();
    return {};
}

Outcome FileCopier::writeContents(const FileToCopy &file, int in, int out, const struct stat &st, mode_t permissions)
{
    m_context.progress.startItem(file.source);
    // Creating a file drops the bits set in the umask, so a second call is needed only if one of
    // them was wanted: 0664 under umask 022 loses 020 and is set again, 0644 loses nothing.
    if ((permissions & m_context.umask) != 0) {
        if (const int err = fs::setPermissions(out, permissions))
            return writeFailure(file.destination, err);
    }

    int err = 0;
    switch (m_contents.copy(in, out, st, err)) {
    case ContentCopier::Result::Done:
        break;
    case ContentCopier::Result::Stopped:
        return Outcome::cancelled();
    case ContentCopier::Result::Failed:
        return contentFailure(file.source, file.destination, err);
    }

    // Set after the bytes, since writing changes the modification time. `st` was filled before the
    // contents were read, so it still has the earlier access time.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) != 0)
        return writeFailure(file.destination, errno);
    return {};
}

// The caller must not close the result: it is the plan's root or belongs to m_folder, where it
// lasts until another folder or root is asked for.
int FileCopier::destinationFolder(const FileToCopy &file)
{
    if (file.folder.empty())
        return file.root;
    // A run of files shares a folder.
    if (!m_folder.valid() || m_folderRoot != file.root || m_folderPath != file.folder) {
        // A failed open leaves m_folder invalid, so the next file tries again even if its folder
        // and root match the remembered ones.
        m_folder = fs::Fd(fs::openBeneath(file.root, file.folder, O_PATH | O_DIRECTORY));
        m_folderRoot = file.root;
        m_folderPath = file.folder;
        if (!m_folder.valid())
            return -1;
    }
    return m_folder.get();
}

} // namespace quenlo::shell
