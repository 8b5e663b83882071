/*
 * Packs a folder held open into a request for the shell to delete.
 */
#include "shelldeletion.h"

#include "fileops/shell/shellcalls.h"

namespace quenlo::programs {

bool deleteThroughShell(int parentFd, int folderFd, const std::string &name, const std::string &path)
{
    shell::OpenedFolderDelete request;
    request.parentFd = parentFd;
    request.folderFd = folderFd;
    request.name = name;
    request.path = path;
    // Zero is success; any other code becomes false and is lost.
    return shell::DeleteOpenedFolder(request) == 0;
}

} // namespace quenlo::programs
