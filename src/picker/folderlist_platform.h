#pragma once

#include <QString>
#include <QStringList>

// The folder list's paths as the platform writes them: "/a/b" with the root "/", or "C:\a\b"
// with the drive root "C:\" (folderlist_posix.cpp, folderlist_win.cpp).
namespace quenlo::picker::folderlist_platform {

// Absolute and clean, without a trailing separator except at the root.
QString normalised(const QString &folder);
QString rootOf(const QString &normalisedFolder);
// The names from the root down to the folder itself.
QStringList namesBelowRoot(const QString &normalisedFolder);
// One name below a folder, without a doubled separator at the root.
QString join(const QString &folder, const QString &name);

} // namespace quenlo::picker::folderlist_platform
