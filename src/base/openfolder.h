#pragma once

#include "fd.h"

#include <QString>

namespace quenlo {

// A folder opened to reach the names in it (links in its own path followed: the user chose it).
// Invalid, with errno set, when it cannot be opened.
Fd openFolderForNames(const QString &path);

} // namespace quenlo
