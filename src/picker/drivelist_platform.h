#pragma once

#include <QString>

// What the drive list asks of the platform (drivelist_posix.cpp, drivelist_win.cpp).
namespace quenlo::picker::drivelist_platform {

// The volume that is always offered: "/", or the Windows system drive ("C:\").
QString systemRoot();
// `folder` lies on the volume mounted at `root`.
bool holds(const QString &root, const QString &folder);

} // namespace quenlo::picker::drivelist_platform
