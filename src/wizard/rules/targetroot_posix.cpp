/*
 * Accepts absolute paths only, since they all share the root "/".
 */
#include "programrules.h"

#include <QFileInfo>

namespace quenlo {

bool targetRootExists(const QString &path)
{
    return path.startsWith(u'/') && QFileInfo(QStringLiteral("/")).isDir();
}

} // namespace quenlo
