#include "foldername_platform.h"

#include <QFile>
#include <climits>

namespace quenlo {

bool fitsOneNameOnDisk(const QString &name)
{
    const QByteArray bytes = QFile::encodeName(name);
    // A lone surrogate cannot become a name on disk and would come back as another text.
    return bytes.size() <= NAME_MAX && QFile::decodeName(bytes) == name;
}

} // namespace quenlo
