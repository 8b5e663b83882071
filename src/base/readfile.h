#pragma once

#include <QByteArray>
#include <QString>

namespace quenlo {

// Reads a whole regular file. Returns 0, or the errno of the failure (EISDIR for a folder; EFBIG
// for a file of more than `most` bytes, before it is read).
int readWholeFile(const QString &path, QByteArray &bytes, qint64 most = -1);

} // namespace quenlo
