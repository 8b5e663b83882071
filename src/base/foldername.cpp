#include "foldername.h"

#include <QFile>
#include <climits>

namespace quenlo {

bool isSingleFolderName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    const QByteArray bytes = QFile::encodeName(name);
    // A lone surrogate cannot become a name on disk and would come back as another text.
    return bytes.size() <= NAME_MAX && QFile::decodeName(bytes) == name;
}

} // namespace quenlo
