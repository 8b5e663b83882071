#pragma once

#include "confinedwalk.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Which folder removing a program with its files may delete. A path entry comes from a file
// anyone may have written, so it is read as folder names walked down from the target folder,
// and the folder reached is compared with the other programs' folders by what they are.
namespace quenlo::confined {

struct RemovalPlan {
    enum class Verdict {
        Allowed, // walk holds the target folder, the category levels and the program folder
        Refused, // the entry does not name this program's own folder inside the target
        Missing, // a folder on the way is not there (the walk says where)
        Failed,  // the system refused to open a folder on the way (walk.error())
    };
    Verdict verdict = Verdict::Refused;
    Walk walk;
    std::string programPath; // the program folder the entry names, once its names are valid

    bool allowed() const { return verdict == Verdict::Allowed; }
    size_t programLevel() const { return walk.levels() - 1; }
    // The folder that holds the program folder is removed afterwards when empty, unless it is
    // the target folder itself.
    bool hasCategoryFolder() const { return walk.levels() >= 3; }
};

// The folder names of a path entry, its file name left out; nothing when the entry names no
// folder or when a name is empty, "." or "..", or not one folder name on this system.
std::optional<std::vector<std::string>> programFolderNames(const QString &pathEntry);

// `otherEntries`: the path entries of the catalogue's other program records.
RemovalPlan planRemoval(const QString &targetDir, const QString &pathEntry, const QStringList &otherEntries);

} // namespace quenlo::confined

namespace quenlo::confined {

// Deletes the folder open at `folderFd` (`name` in `parentFd`); false when it could not.
using FolderDeleter = std::function<bool(int parentFd, int folderFd, const std::string &name, const std::string &path)>;

// An allowed plan's program folder, through the descriptors its walk opened; then the folder
// that held it, when that is empty and not the target folder. False when the deleter failed.
bool removeProgramFolder(RemovalPlan &plan, const FolderDeleter &deleteFolder);

} // namespace quenlo::confined
