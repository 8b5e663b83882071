#pragma once

// How the launcher starts a file of the disc, by its extension. Plain C++.

#include <string>

namespace quenlo::launcher {

enum class FileKind {
    Program,  // .exe .com: started directly, in its own folder
    Shortcut, // .lnk and the other types the shell follows elsewhere
    Script,   // .bat .cmd .vbs .js .wsf .ps1 .scr .msi: run as Windows runs them
    Document, // anything else: opened with the program Windows associates
};

FileKind kindOf(const std::wstring &path);
// Only a .lnk can be read with IShellLinkW; the other shortcut types are refused.
bool readableShortcut(const std::wstring &path);

} // namespace quenlo::launcher
