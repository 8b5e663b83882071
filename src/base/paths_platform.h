#pragma once

#include <QStringView>
#include <string_view>

// What delimits a path on this platform's disks (paths_posix.cpp, paths_win.cpp).
namespace quenlo::nativepath::platform {

// "/" on Linux; "\" and "/" on Windows, which take either.
QStringView delimiters();
std::string_view byteDelimiters();
// How much of `path` is a root that keeps its delimiter: "C:\" on Windows; 0 where none.
qsizetype driveRootLength(QStringView path);

} // namespace quenlo::nativepath::platform
