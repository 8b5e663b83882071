#pragma once

#include <QString>

namespace quenlo {

// Creates one folder, one level only: it fails when the parent is missing or something of that
// name exists. Returns whether the folder was made.
bool makeOneFolder(const QString &path);

} // namespace quenlo
