#pragma once

#include <QString>

// What AppDir and the per-user store ask of the platform (appdir_posix.cpp, appdir_win.cpp).
namespace quenlo::appdir_platform {

// The running executable's folder, ending with the separator.
QString executableFolder();
QChar separator();
// Whether the user may create files in `folder`.
bool mayWrite(const QString &folder);
// The per-user folder of this user, ending with the separator; empty when there is none.
QString userFolder();
// Something of that name exists (or cannot be told apart from existing).
bool exists(const QString &path);
// Creates the per-user folder `folder` (ending with the separator) and what is missing above it,
// private to the user. Returns 0 or the errno.
int makeUserFolder(const QString &folder);

} // namespace quenlo::appdir_platform
