#pragma once

#include <QByteArray>
#include <string>
#include <string_view>
#include <sys/types.h>

// The one kind of temporary the program makes: ".<name>.quenlo-<16 hex digits>.tmp" beside the
// file or folder it becomes, created exclusively and never through a link. Only names of exactly
// this form are ever removed as leftovers, and only when no live writer holds them.
namespace quenlo::tempfile {

// The temporary name for `name`, with `random` as its random part; a name too long to take the
// scheme's 29 bytes within 255 is shortened in it.
std::string nameFor(std::string_view name, quint64 random);
// Whether `name` is a temporary of the scheme; `of`, when given, only those made for that name.
// The earlier copier's ".quenlo-<16 hex digits>.tmp" counts as a temporary too.
bool isTemporary(std::string_view name);
bool isTemporaryOf(std::string_view name, std::string_view of);

// A temporary file open for writing in a folder held by its descriptor. It is removed when the
// object goes without land(); while it exists, no clean-up of another process removes it.
class TempFile {
public:
    TempFile() = default;
    TempFile(TempFile &&other) noexcept;
    TempFile &operator=(TempFile &&other) noexcept;
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    ~TempFile();

    // Creates the temporary for `name` in `folder` (a descriptor, or AT_FDCWD with a name that
    // may hold a path). 0 or errno.
    int create(int folder, std::string_view name, mode_t mode);

    int fd() const { return m_fd; }
    const std::string &name() const { return m_name; }

    // Closes the file (a failure there is a failed write) and renames it to `name` in the same
    // folder: over what is there when `replace`, else EEXIST when the name is taken (a link
    // there included). The temporary is gone afterwards either way. 0 or errno.
    int land(bool replace);
    // Removes the temporary now. Safe to call twice.
    void discard();

private:
    int m_folder = -1;
    int m_fd = -1;
    std::string m_target; // the name it becomes, with the folder part when m_folder is AT_FDCWD
    std::string m_name;   // the temporary's name, the same way
};

// Removes the temporaries left in `folder` (a descriptor) by runs that were killed: every one
// of the scheme, or only those made for `of` when that is given; a temporary folder goes with
// everything in it. Links are removed, never followed; a temporary that a live writer holds
// stays. Returns how many were removed (a folder counts once).
int removeLeftovers(int folder, std::string_view of = {});
// The same through a whole tree below `folder`: sub-folders are entered by name without
// following a link, so nothing outside the tree is touched.
int removeLeftoversBelow(int folder);
// The same below the folder at `path` (links in the path itself followed: the user chose it).
int removeLeftoversBelow(const std::string &path);

} // namespace quenlo::tempfile
