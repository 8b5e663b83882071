/*
 * Opens the target folder once and runs both clean-ups through that descriptor; if it cannot be
 * opened, both counts stay 0.
 */
#include "leftovers.h"

#include "base/fd.h"
#include "base/openfolder.h"
#include "base/tempfile.h"

namespace quenlo::programs {

Leftovers removeLeftovers(const QString &targetDir)
{
    Leftovers removed;
    const Fd folder = openFolderForNames(targetDir);
    if (!folder.valid())
        return removed;
    removed.saves = tempfile::removeLeftovers(folder.get());
    removed.copies = tempfile::removeLeftoversBelow(folder.get());
    return removed;
}

} // namespace quenlo::programs
