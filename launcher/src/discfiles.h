#pragma once

// Finds a path entry's executable on the disc, checked on what the file system holds (Win32).

#include <string>

namespace quenlo::launcher {

struct Located {
    enum Verdict { Ok, Outside, Missing } verdict = Outside;
    std::wstring path;   // root + the entry's components joined by "\"
    std::wstring folder; // the folder holding it: the working directory of the program
};

// root is the launcher's folder, ending with "\". Outside: the text leads off the disc, or a
// link, junction or mount point on the way (or the resolved final path) leaves root.
Located locateOnDisc(const std::wstring &root, const std::wstring &entry);
// The same for a folder on the disc (the root itself when entry is empty).
bool folderOnDisc(const std::wstring &root, const std::wstring &folder);

} // namespace quenlo::launcher
