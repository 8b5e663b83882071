#pragma once

#include "progresswindow.h"

#include <functional>

class QWidget;

namespace quenlo {

class Progress;

// Runs `work` on a worker thread while the window thread waits in a local event loop, so the
// windows keep painting; once the work has lasted the show delay, a modal progress window takes
// the user's input. Returns when `work` has returned (an exception it throws comes out here).
// Without an application, or off the window thread, `work` simply runs here.
void runWithProgress(OperationKind kind, Progress &progress, QWidget *owner, const std::function<void()> &work);

// Test seam: how long work runs before the progress window shows (about a second).
namespace ProgressWindows {
void setShowDelay(int milliseconds);
int showDelay();
} // namespace ProgressWindows

} // namespace quenlo
