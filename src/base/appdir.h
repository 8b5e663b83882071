#pragma once

#include <QString>

namespace quenlo {

// The folder of the running executable, ending with the platform's separator ("/", or "\" on
// Windows).
QString AppDir();
// Tests point AppDir at a folder of their own; an empty text restores the real one. The place of
// "list" and "Size" is decided again at once, for the folder as it is now.
void setAppDirForTesting(const QString &dir);

// Where "list" and "Size" live. In AppDir when the user may write it. Otherwise (a system install,
// Program Files) in a per-user folder, whose files stand in for AppDir's: a read sees the user's
// copy when there is one and AppDir's file otherwise, a write goes to the user's copy. Decided
// once, at start, so a folder that turns read-only later fails as any other write does.
void decideAppFilesPlace();
// The per-user folder, ending with the separator; empty while AppDir is the place.
QString userFilesDir();
// The per-user folder on Linux: $XDG_CONFIG_HOME when it is an absolute path, else
// `home` + "/.config"; then "quenlo/".
QString userFilesDirFor(const QString &xdgConfigHome, const QString &home);
// The per-user folder on Windows: %APPDATA%\Quenlo\; empty when %APPDATA% names no absolute
// folder (a drive path or a share).
QString userFilesDirForAppData(const QString &appData);

QString appFileForReading(const QString &name);
QString appFileForWriting(const QString &name);
// Creates the per-user folder when it is the place and is missing. Returns 0 or the errno.
int prepareAppFileWrite();

} // namespace quenlo
