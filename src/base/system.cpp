/*
 * Checks a folder name by the rules common to both platforms, then leaves the rest to
 * fitsOneNameOnDisk.
 */
#include "system.h"

namespace quenlo {

bool isSingleFolderName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    return fitsOneNameOnDisk(name);
}

} // namespace quenlo
