/*
 * Answers the walk's questions with stat and readdir; since stat follows links, a link has the
 * identity and kind of what it points to.
 */
#include "sourcenames_platform.h"

#include <dirent.h>
#include <sys/stat.h>

namespace quenlo::sourcewalk {

bool folderId(const std::string &path, FolderId &id)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return false;
    // An inode number is unique only within its device, so both make up the identity.
    id = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
    return true;
}

bool listNames(const std::string &path, std::vector<std::string> &names)
{
    DIR *listing = opendir(path.c_str());
    if (!listing)
        return false;
    while (const dirent *entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(listing);
    return true;
}

bool isFolder(const std::string &path)
{
    struct stat st {};
    // A link whose target is gone fails stat and so counts as no folder.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace quenlo::sourcewalk
