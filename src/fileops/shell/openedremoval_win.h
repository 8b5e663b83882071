#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Windows only, no Qt: deleting a folder held open, through handles opened relative to it, so
// what was checked is what goes. A reparse point met inside is deleted as itself and never
// entered; where the system cannot open it without following it (wine on a host link), it
// stays and the deletion fails rather than reach outside.
namespace quenlo::shell::win {

struct RemovalHooks {
    std::function<bool()> cancelled;                      // asked before every entry
    std::function<void(const std::string &path)> started; // a folder or file is being deleted
    std::function<void()> finished;                       // ... and is gone
};

struct RemovalResult {
    std::uint32_t error = 0; // a Win32 code
    std::string path;        // where it failed (UTF-8)
    bool cancelled = false;
    bool ok() const { return error == 0 && !cancelled; }
};

// Deletes the folder open at `folderFd`, which is `name` in the folder open at `parentFd`; the
// name itself goes only while it still is that folder.
RemovalResult removeOpenedFolder(int parentFd, int folderFd, const std::string &name, const std::string &path,
                                 const RemovalHooks &hooks = {});

} // namespace quenlo::shell::win
