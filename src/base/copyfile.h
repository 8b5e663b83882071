#pragma once

#include <QString>

namespace quenlo {

// Copies a file only where no file of that name exists; an existing destination is never
// replaced. The copy appears whole or not at all, so a failed copy leaves nothing behind that
// a later copy would then keep. Returns whether a copy was made.
bool copyFileWithoutReplacing(const QString &source, const QString &destination);

} // namespace quenlo
