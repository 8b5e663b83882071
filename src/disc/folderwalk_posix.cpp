// The walk on Linux: each folder listed through its own descriptor, each entry looked at with one
// statx relative to it (links followed), which gives all the image needs of it.
#include "base/tempfile.h"
#include "treebuilder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quenlo::disc {
namespace {

constexpr unsigned kWanted =
    STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID | STATX_SIZE | STATX_MTIME | STATX_INO | STATX_BLOCKS;

// Whether this user may read a file (or list a folder) by its mode bits, without a call per
// file; access control lists are rare on a folder made for a disc.
class Permissions {
public:
    Permissions()
        : m_user(::geteuid())
    {
        const int count = ::getgroups(0, nullptr);
        if (count > 0) {
            m_groups.resize(size_t(count));
            m_groups.resize(size_t(std::max(0, ::getgroups(count, m_groups.data()))));
        }
        m_groups.push_back(::getegid());
    }

    bool allows(const struct statx &st, bool folder) const
    {
        if (m_user == 0)
            return true;
        const unsigned need = folder ? 5U : 4U; // r-x, r--
        unsigned bits = st.stx_mode & 7U;
        if (st.stx_uid == m_user)
            bits = (st.stx_mode >> 6) & 7U;
        else if (std::find(m_groups.begin(), m_groups.end(), gid_t(st.stx_gid)) != m_groups.end())
            bits = (st.stx_mode >> 3) & 7U;
        return (bits & need) == need;
    }

private:
    uid_t m_user;
    std::vector<gid_t> m_groups;
};

FoundEntry found(std::string name, const struct statx &st, const Permissions &permissions)
{
    FoundEntry f;
    f.native = std::move(name);
    f.folder = S_ISDIR(st.stx_mode);
    f.other = !f.folder && !S_ISREG(st.stx_mode);
    f.readable = permissions.allows(st, f.folder);
    f.device = (uint64_t(st.stx_dev_major) << 32) | st.stx_dev_minor;
    f.entry.size = f.folder ? 0 : st.stx_size;
    f.entry.modified = st.stx_mtime.tv_sec;
    f.entry.modifiedNs = st.stx_mtime.tv_nsec;
    f.entry.identity = st.stx_ino;
    f.entry.mode = st.stx_mode & 07777U;
    f.entry.sparse = !f.folder && st.stx_blocks * 512 < st.stx_size;
    return f;
}

void walkInto(int fd, uint32_t folder, const std::string &native, TreeBuilder &builder, const Permissions &permissions)
{
    builder.enterFolder(folder, native);
    DIR *listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        builder.addChildren(folder, {}, false);
        builder.leaveFolder(folder);
        return;
    }
    struct Closer {
        DIR *d;
        ~Closer() { ::closedir(d); }
    } closer{listing};

    std::vector<FoundEntry> entries;
    errno = 0;
    while (const dirent *entry = ::readdir(listing)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (tempfile::isTemporary(name))
            continue; // a write in progress or a killed one's leftover: never part of the disc
        struct statx st {};
        if (::statx(fd, name, AT_STATX_SYNC_AS_STAT, kWanted, &st) != 0) {
            FoundEntry gone;
            gone.native = name;
            gone.missing = true;
            entries.push_back(std::move(gone));
            continue;
        }
        entries.push_back(found(name, st, permissions));
    }
    const bool complete = errno == 0;

    for (const uint32_t child : builder.addChildren(folder, std::move(entries), complete)) {
        const std::string name = builder.tree().entries[child].native; // the tree grows below
        const int childFd = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (childFd < 0) {
            builder.unreadable(child);
            continue;
        }
        std::string childNative = native;
        childNative.append(1, '/').append(name);
        walkInto(childFd, child, childNative, builder, permissions);
    }
    builder.leaveFolder(folder);
}

} // namespace

bool walkFolder(const std::string &native, TreeBuilder &builder)
{
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, kWanted, &st) != 0) {
        ::close(fd);
        return false;
    }
    const Permissions permissions;
    builder.startRoot(native, found(std::string(), st, permissions));
    walkInto(fd, 0, native, builder, permissions);
    return true;
}

} // namespace quenlo::disc
