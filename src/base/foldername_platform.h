#pragma once

#include <QString>

namespace quenlo {

// The file system can hold `name` as one name and gives the same text back
// (foldername_posix.cpp, foldername_win.cpp).
bool fitsOneNameOnDisk(const QString &name);

} // namespace quenlo
