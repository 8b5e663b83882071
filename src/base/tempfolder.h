#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// Temporary folders of the scheme in tempfile.h (Linux): a folder made under a temporary name,
// filled through its descriptor and renamed into place whole.
namespace quenlo::tempfile {

// Removed with everything in it when the object goes without land(). While it exists, no
// clean-up of another process removes it.
class TempFolder {
public:
    TempFolder() = default;
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    ~TempFolder();

    // Makes the temporary for `name` in `folder` (a descriptor). 0 or errno.
    int create(int folder, std::string_view name, mode_t mode);

    int fd() const { return m_fd; }
    const std::string &name() const { return m_name; }

    // Renames it to its name, only where that is free (EEXIST otherwise, a link included). On
    // failure it stays for discard(). 0 or errno.
    int land();
    // Removes it and everything in it now. Safe to call twice.
    void discard();

private:
    int m_folder = -1;
    int m_fd = -1;
    std::string m_target;
    std::string m_name;
};

// Whether a folder renamed in `folder` keeps what it holds. fusefat 0.1a loses the contents of a
// folder it renames, and says nothing: there a new folder cannot land whole by a rename. Tried
// with a temporary folder of the scheme; true when the try itself cannot be made.
bool renamedFoldersKeepTheirContents(int folder);

// Removes the folder `name` in `folder` with everything below it, by descriptors: links are
// removed, never followed, and nothing outside it is reached. False when something stays.
bool removeFolderTree(int folder, const char *name);
// The same for the folder held open by `fd`: it is emptied wherever it is now, and its name
// goes only while that is still this folder.
bool removeHeldFolder(int folder, const char *name, int fd);

} // namespace quenlo::tempfile
