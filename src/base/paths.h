#pragma once

#include <QString>

// Path rules in two styles, as ntpath and posixpath: the Windows style for the catalogue's
// disc paths ("\" and ":" delimit), the native style for the disk ("/" delimits).
namespace quenlo::winpath {

// Up to the last "\" or ":"; that "\" is dropped unless it follows "\" or ":" or starts the
// text, so a drive root keeps its backslash. Empty when there is no delimiter.
QString folderPart(const QString &path);
// The text after the last "\" or ":".
QString fileName(const QString &path);
// Up to and including the last "\" or ":".
QString directoryWithDelimiter(const QString &path);
// Disc path to native path: every "\" becomes "/".
QString toNative(const QString &path);

} // namespace quenlo::winpath

namespace quenlo::nativepath {

QString folderPart(const QString &path);
QString fileName(const QString &path);
QString directoryWithDelimiter(const QString &path);

} // namespace quenlo::nativepath
