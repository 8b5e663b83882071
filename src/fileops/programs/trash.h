#pragma once

#include <QString>

namespace quenlo::programs {

// Moves the file or folder at `path` to the desktop's trash (the freedesktop trash, the Recycle
// Bin); false when there is none that can take it, and then it stays where it is.
bool moveToTrash(const QString &path);

} // namespace quenlo::programs
