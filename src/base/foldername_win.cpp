#include "foldername_platform.h"

namespace quenlo {

bool fitsOneNameOnDisk(const QString &name)
{
    // NTFS names are up to 255 UTF-16 units; a lone surrogate would not come back as it went.
    return name.size() <= 255 && name.isValidUtf16();
}

} // namespace quenlo
