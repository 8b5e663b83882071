#pragma once

#include "base/fd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Walking down from a root folder one name at a time without following links. A folder found
// this way is held by its descriptor, so whatever is renamed or linked in its place afterwards,
// what is acted on is what was checked.
namespace quenlo::confined {

// What a folder is, whatever its path: compared instead of texts. Device and inode; on Windows
// the volume serial and the file id.
struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const Identity &) const = default;
};

// The open folders from the root (level 0) down to the last name walked.
class Walk {
public:
    enum class Stop {
        Reached,   // every name was walked
        Missing,   // a name is not there
        Link,      // a name is a link
        NotFolder, // a name is a file or something else
        Failed,    // the system refused (see error)
    };

    // `root` is opened by its path (links in it followed: it is the user's choice); every name
    // below it is opened relative to the folder above without following it (O_NOFOLLOW; on
    // Windows any reparse point is a link).
    static Walk down(const std::string &root, const std::vector<std::string> &names);

    Stop stop() const { return m_stop; }
    bool reached() const { return m_stop == Stop::Reached; }
    int error() const { return m_error; } // errno (a Win32 code on Windows) when not reached
    // The levels open: 1 + the names walked.
    size_t levels() const { return m_fds.size(); }
    int fd(size_t level) const { return m_fds[level].get(); }
    const std::string &name(size_t level) const { return m_names[level]; } // empty for the root
    std::string path(size_t level) const;
    // The path of the first name that stopped the walk (the deepest level when reached).
    std::string stopPath() const;
    Identity identity(size_t level) const;
    // Removes the folder of `level` (1 or deeper) when it is empty and still the folder walked
    // to; never follows a link put in its place. False when it stays.
    bool removeIfEmpty(size_t level) const;
    // Renames the file `from` in the folder of `level` to `to`, where no entry of that name is;
    // only a plain file, never a link. 0 or errno (EEXIST when `to` is taken).
    int renameFile(size_t level, const std::string &from, const std::string &to) const;
    // Lets go of the folder of `level`: without POSIX deletion (wine, FAT, Windows before 10) a
    // folder deleted while it is held keeps its name, and the folder above is not empty yet.
    void release(size_t level);

private:
    // With the platform's separator.
    static std::string joined(const std::string &folder, const std::string &name);
    // One more level open: the root with an empty name.
    void push(Fd folder, const std::string &name);

    Stop m_stop = Stop::Failed;
    int m_error = 0;
    std::string m_root;
    std::vector<Fd> m_fds;
    std::vector<std::string> m_names;
    std::vector<Identity> m_ids;
    std::string m_stopName;
};

Identity identityOf(int fd);

// What a path reaches, links and ".." resolved by the system; only folders.
std::optional<Identity> folderAt(const std::string &path);
// A path of the folder that holds, on disk, the folder `path` reaches (its ".." once links are
// resolved). At the top of a file system it reaches that folder again.
std::string physicalParent(const std::string &path);

} // namespace quenlo::confined
