#pragma once

#include "drivelist.h"

#include <QIcon>

class QStyle;

namespace quenlo::picker {

// The icon the platform shows for the drive: Explorer's own on Windows, the desktop theme's for
// its kind on Linux, the style's where neither has one.
QIcon driveIcon(const Volume &volume, const QStyle *style);

} // namespace quenlo::picker
