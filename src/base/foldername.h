#pragma once

#include <QString>

namespace quenlo {

// True when `name` can be one folder's name here and nothing more: not empty, not "." or "..",
// no "/", "\" (the catalogue's separator) or NUL, and short enough for the file system.
bool isSingleFolderName(const QString &name);

} // namespace quenlo
