#pragma once

#include "shellerror.h"

#include <QtGlobal>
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

struct PlannedFile {
    std::string source;
    std::string destination;
    qint64 size = 0;
    bool replaces = false;
};

// Everything a copy will do, found before anything is written, so a refusal copies nothing.
struct CopyPlan {
    std::vector<std::string> parentFolders; // made first, with every missing folder above them
    std::vector<PlannedFolder> folders;     // parents before children
    std::vector<PlannedFile> files;
    qint64 totalBytes = 0;
    bool skippedSome = false;               // the user kept an existing file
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
    PlannedFolder folderEntry(const std::string &destination, const struct stat &st, bool exists) const;

    Prompts &m_prompts;
    Progress &m_progress;
    bool m_confirm = true;
    CopyPlan *m_plan = nullptr;
    std::vector<Node> m_path;
};

} // namespace quenlo::shell
