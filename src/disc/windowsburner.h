#pragma once

// Burning on Windows: the image goes to Windows' own Disc Image Burner (isoburn.exe, Windows 7
// and later), whose window lets the user pick the drive and whether to verify.

#include "progress/progress.h"

#include <QString>
#include <optional>

namespace quenlo::disc {

// isoburn.exe in the system folder; nothing when this Windows has none (before 7, some N editions).
std::optional<QString> windowsBurner();

// The message for a Windows without it.
QString noWindowsBurner();

// Where the image for the burner is written: a folder of ours in the user's temporary folder.
QString burnImagePath();

// Starts `burner` on `image` and waits until its window closes, showing in `progress` what it
// waits for. A cancel only stops the waiting: the burner is the user's to close. Raises
// DiscError when it cannot be started.
void runWindowsBurner(const QString &burner, const QString &image, Progress &progress);

} // namespace quenlo::disc
