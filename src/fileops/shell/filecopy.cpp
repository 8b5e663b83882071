#include "filecopy.h"

#include "base/paths.h"
#include "nativefs.h"
#include "progress.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlo::shell {
namespace {

std::string temporaryName()
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".quenlo-%016llx.tmp", static_cast<unsigned long long>(generator()));
    return name;
}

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

FileCopier::FileCopier(FileCopyContext &context)
    : m_context(context)
    , m_contents({context.chunkBytes, [&context] { return context.stopping(); },
                  [&context](qint64 bytes) { context.progress.addBytes(bytes); }, &context.cloneWorks})
{}

Outcome FileCopier::copy(const FileToCopy &file)
{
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
    std::string target = name;
    fs::Fd out;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (file.replaces)
            target = file.root >= 0 ? temporaryName() : nativepath::join(nativepath::parent(name), temporaryName());
        out = fs::Fd(::openat(folder, target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                              permissions));
        if (out.valid() || errno != EEXIST || !file.replaces)
            break;
    }
    if (!out.valid()) {
        const int err = errno;
        if (err == EEXIST && isLink(folder, name))
            return linkAtDestination(file.destination);
        return writeFailure(file.destination, err);
    }

    auto discard = [&](Outcome outcome) {
        out.close();
        ::unlinkat(folder, target.c_str(), 0);
        return outcome;
    };

    m_context.progress.startItem(file.source);
    if ((permissions & m_context.umask) != 0 && ::fchmod(out.get(), permissions) != 0)
        return discard(writeFailure(file.destination, errno));

    int err = 0;
    switch (m_contents.copy(in.get(), out.get(), st, err)) {
    case ContentCopier::Result::Done:
        break;
    case ContentCopier::Result::Stopped:
        return discard(Outcome::cancelled());
    case ContentCopier::Result::Failed:
        return discard(contentFailure(file.source, file.destination, err));
    }

    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out.get(), times) != 0)
        return discard(writeFailure(file.destination, errno));
    if (int closeErr = out.close())
        return discard(writeFailure(file.destination, closeErr));
    if (file.replaces) {
        if (isLink(folder, name))
            return discard(linkAtDestination(file.destination));
        if (::renameat(folder, target.c_str(), folder, name.c_str()) != 0) {
            const int renameErr = errno;
            ::unlinkat(folder, target.c_str(), 0);
            return writeFailure(file.destination, renameErr);
        }
    }
    m_context.progress.finishItem();
    return {};
}

int FileCopier::destinationFolder(const FileToCopy &file)
{
    if (file.folder.empty())
        return file.root;
    // A run of files shares a folder.
    if (!m_folder.valid() || m_folderRoot != file.root || m_folderPath != file.folder) {
        m_folder = fs::Fd(fs::openBeneath(file.root, file.folder, O_PATH | O_DIRECTORY));
        m_folderRoot = file.root;
        m_folderPath = file.folder;
        if (!m_folder.valid())
            return -1;
    }
    return m_folder.get();
}

} // namespace quenlo::shell
