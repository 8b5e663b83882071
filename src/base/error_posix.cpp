/*
 * Decodes strerror's text from the locale's encoding and trims it; the path is unused.
 */
#include "error.h"

#include <cstring>

namespace quenlo {

QString systemErrorText(int err, const QString &)
{
    return trimmedSystemText(QString::fromLocal8Bit(std::strerror(err)));
}

} // namespace quenlo
