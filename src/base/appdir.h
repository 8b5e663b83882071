#pragma once

#include <QString>

namespace quenlo {

// The folder of the running executable, ending with "/".
QString AppDir();
// Tests point AppDir at a folder of their own; an empty text restores the real one.
void setAppDirForTesting(const QString &dir);

} // namespace quenlo
