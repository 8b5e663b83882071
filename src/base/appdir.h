#pragma once

#include <QString>

namespace quenlo {

// The folder of the running executable, ending with "/".
QString AppDir();
// Tests point AppDir at a folder of their own; an empty text restores the real one. The place of
// "list" and "Size" is decided again at once, for the folder as it is now.
void setAppDirForTesting(const QString &dir);

// Where "list" and "Size" live. In AppDir when the user may write it. Otherwise (a system install)
// in a per-user folder, $XDG_CONFIG_HOME/quenlo/, whose files stand in for AppDir's: a read sees
// the user's copy when there is one and AppDir's file otherwise, a write goes to the user's copy.
// Decided once, at start, so a folder that turns read-only later fails as any other write does.
void decideAppFilesPlace();
// The per-user folder, ending with "/"; empty while AppDir is the place.
QString userFilesDir();
// The per-user folder for this environment: $XDG_CONFIG_HOME when it is an absolute path, else
// `home` + "/.config"; then "quenlo/".
QString userFilesDirFor(const QString &xdgConfigHome, const QString &home);

QString appFileForReading(const QString &name);
QString appFileForWriting(const QString &name);
// Creates the per-user folder when it is the place and is missing. Returns 0 or the errno.
int prepareAppFileWrite();

} // namespace quenlo
