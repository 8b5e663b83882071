#pragma once

#include <QByteArray>
#include <QString>

namespace quenlo {

// Copies a file to `name` in the open folder `folder` only where no file of that name exists;
// an existing destination is never replaced, but a link at that name is: the copy takes its
// place and nothing is written through it. The copy goes to a temporary file of the program's
// scheme and appears whole or not at all. Returns whether a copy was made.
bool copyFileWithoutReplacing(const QString &source, int folder, const QByteArray &name);

} // namespace quenlo
