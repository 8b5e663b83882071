#pragma once

#include "shellerror.h"

#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quenlo::shell {

class Progress;
class Prompts;

struct CopyRequest {
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    bool multipleDestinations = false; // one destination per source
    bool renameOnCollision = false;
    bool confirm = true;               // ask before a file is replaced
};

struct PlannedFolder {
    std::string destination;
    mode_t mode = 0;
    timespec accessed{};
    timespec modified{};
    bool exists = false; // already there: merged into, left as it is
};

// The paths of a source folder and of the folder its files go to, up to the file names
// (ending in "/"), with the names of those files.
struct FolderPair {
    std::string source;
    std::string destination;
    std::string names; // each ending in NUL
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
    std::string destination;
    bool replaces = false;
};

// Everything a copy will do, found before anything is written, so a refusal copies nothing.
// Deques, so a big plan grows without copying itself.
struct CopyPlan {
    std::vector<std::string> parentFolders; // made first, with every missing folder above them
    std::deque<PlannedFolder> folders;      // parents before children
    std::deque<FolderPair> pairs;
    std::deque<PlannedFile> files;
    qint64 totalBytes = 0;
    bool skippedSome = false;               // the user kept an existing file

    // False when a folder's names outgrow the offsets.
    bool addFile(const std::string &sourcePrefix, const std::string &destinationPrefix,
                 std::string_view sourceName, std::string_view destinationName, bool replaces);
    FileToCopy file(std::size_t index) const;
};

// Walks the sources (links followed, a folder already on the current path not entered again),
// settles every name collision and asks the questions.
class CopyPlanner {
public:
    CopyPlanner(Prompts &prompts, Progress &progress) : m_prompts(prompts), m_progress(progress) {}

    Outcome plan(const CopyRequest &request, CopyPlan &plan);

private:
    struct Node {
        dev_t device;
        ino_t inode;
    };

    Outcome planItem(const std::string &source, std::string destination, bool renameOnCollision);
    Outcome planFolderContents(const std::string &source, const std::string &destination,
                               bool destinationExists);
    // `existing`: what is already at the destination, if anything.
    Outcome planFile(const std::string &source, const struct stat &st, const std::string &destination,
                     const struct stat *existing);
    Outcome planFile(const std::string &sourcePrefix, std::string_view sourceName, const struct stat &st,
                     const std::string &destinationPrefix, std::string_view destinationName,
                     const struct stat *existing);
    PlannedFolder folderEntry(const std::string &destination, const struct stat &st, bool exists) const;

    Prompts &m_prompts;
    Progress &m_progress;
    bool m_confirm = true;
    CopyPlan *m_plan = nullptr;
    std::vector<Node> m_path;
};

} // namespace quenlo::shell
