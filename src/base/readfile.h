#pragma once

#include <QByteArray>
#include <QString>

namespace quenlo {

// Reads a whole regular file. Returns 0, or the errno of the failure (EISDIR for a folder).
int readWholeFile(const QString &path, QByteArray &bytes);

} // namespace quenlo
