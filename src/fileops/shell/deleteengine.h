#pragma once

#include "shellerror.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace quenlo {
class Progress;
}

namespace quenlo::shell {

class Prompts;

struct DeleteRequest {
    std::vector<std::string> paths;
    bool toTrash = false;
    bool confirm = true; // ask once before anything is deleted
};

// Moves a path to the trash; on failure fills `reason`.
using TrashFunction = std::function<bool(const QString &path, QString &reason)>;
bool moveToDesktopTrash(const QString &path, QString &reason);

// The deletion of the shell layer: a file, or a folder with everything below it. Links are
// removed and never followed, also when one replaces a folder while it is being emptied.
class DeleteEngine {
public:
    DeleteEngine(Prompts &prompts, Progress &progress, TrashFunction trash = moveToDesktopTrash)
        : m_prompts(prompts)
        , m_progress(progress)
        , m_trash(std::move(trash))
    {}

    Outcome run(const DeleteRequest &request);
    // Deletes the folder open at `folderFd`, which is `name` in the folder open at `parentFd`.
    // Its contents go through that descriptor, so what the caller opened is what is deleted,
    // whatever has been renamed or linked in its place since.
    Outcome removeOpenedFolder(int parentFd, int folderFd, const std::string &name, const std::string &path);

private:
    Outcome checkPath(const std::string &path) const;
    Outcome removePath(const std::string &path);
    Outcome removeEntry(int folderFd, const std::string &name, unsigned char type, const std::string &path);
    Outcome removeFolder(int parentFd, const std::string &name, const std::string &path);
    Outcome emptyFolder(int fd, const std::string &path);
    Outcome unlinkFile(int folderFd, const std::string &name, const std::string &path);

    Prompts &m_prompts;
    Progress &m_progress;
    TrashFunction m_trash;
};

} // namespace quenlo::shell
