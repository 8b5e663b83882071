#pragma once

#include "folderscans.h"
#include "shellerror.h"

#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quenlo {
class Progress;
}

namespace quenlo::shell {

class Prompts;

struct CopyRequest {
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    bool multipleDestinations = false; // one destination per source
    bool renameOnCollision = false;
    bool confirm = true; // ask before a file is replaced
    // When set, every destination lies below this folder, and nothing below it is reached
    // through a link: not on the way to the destinations, not while the copy runs.
    std::string confinedTo;
};

struct PlannedFolder {
    std::string destination;
    mode_t mode = 0;
    timespec accessed{};
    timespec modified{};
    bool exists = false;    // already there: merged into, left as it is
    std::uint32_t root = 0; // the parent folder it is made below, and its path from there
    std::string relative;
};

// The paths of a source folder and of the folder its files go to, up to the file names
// (ending in "/"), with the names of those files.
struct FolderPair {
    std::string source;
    std::string destination;
    std::string names; // each ending in NUL
    std::uint32_t root = 0;
    std::string relative; // the destination folder below the root; "" for the root itself
};

// One file, by its folder pair and names, so a plan of a million files stays small.
struct PlannedFile {
    std::uint32_t pair = 0;
    std::uint32_t sourceName = 0; // offsets into the pair's names
    std::uint32_t destinationName = 0;
    bool replaces = false;
};

struct FileToCopy {
    std::string source;
    std::string destination; // for the windows, and written by path when `root` is -1
    bool replaces = false;
    // Else the destination is `folder`/`name` below this open folder, and no link on the way
    // is followed.
    int root = -1;
    std::uint32_t rootIndex = 0;
    std::string_view folder;
    std::string_view name;
    // In a new folder that is still under its temporary name: written under its own name with
    // nothing to replace, since the whole folder lands at once.
    bool direct = false;
};

// Everything a copy will do, found before anything is written, so a refusal copies nothing.
// Deques, so a big plan grows without copying itself.
struct CopyPlan {
    // Made first, with every missing folder above them, and opened by path: the caller chose
    // them. Everything below them is reached from them without following a link.
    std::vector<std::string> parentFolders;
    // The request's folder that holds them all, if any: then they are made and opened from it,
    // one name at a time, and must still be there, the same folders, before anything lands.
    std::string confinedTo;
    // What each of them was when planned (0 and 0: not there yet), so that a folder put in its
    // place before the copy starts is not written into.
    std::vector<std::pair<dev_t, ino_t>> parentIdentities;
    std::deque<PlannedFolder> folders; // parents before children
    std::deque<FolderPair> pairs;
    std::deque<PlannedFile> files;
    qint64 totalBytes = 0;
    bool skippedSome = false; // the user kept an existing file

    // False when a folder's names outgrow the offsets.
    bool addFile(const std::string &sourcePrefix, const std::string &destinationPrefix, std::string_view sourceName,
                 std::string_view destinationName, bool replaces, std::uint32_t root, const std::string &relative);
    FileToCopy file(std::size_t index) const;
};

// Walks the sources (links followed, a folder already on the current path not entered again),
// settles every name collision and asks the questions.
class CopyPlanner {
public:
    CopyPlanner(Prompts &prompts, Progress &progress)
        : m_prompts(prompts)
        , m_progress(progress)
    {}

    Outcome plan(const CopyRequest &request, CopyPlan &plan);

private:
    struct Node {
        dev_t device;
        ino_t inode;
    };

    Outcome planItem(const std::string &source, std::string destination, bool renameOnCollision);
    Outcome planFolderContents(const std::string &source, const std::string &destination, const std::string &relative,
                               bool destinationExists);
    // `existing`: what is already at the destination, if anything.
    Outcome planFile(const std::string &source, const struct stat &st, const std::string &destination,
                     const struct stat *existing);
    Outcome planFile(const std::string &sourcePrefix, std::string_view sourceName, const struct stat &st,
                     const std::string &destinationPrefix, const std::string &relative,
                     std::string_view destinationName, const struct stat *existing);
    PlannedFolder folderEntry(const std::string &destination, const std::string &relative, const struct stat &st,
                              bool exists) const;

    Prompts &m_prompts;
    Progress &m_progress;
    bool m_confirm = true;
    CopyPlan *m_plan = nullptr;
    std::uint32_t m_root = 0; // the parent folder of the item being planned
    std::vector<Node> m_path;
    std::unique_ptr<FolderScans> m_scans;
};

} // namespace quenlo::shell
