#pragma once

#include <functional>

namespace quenlo {

// Runs `work` on a worker thread while the window thread waits in a local event loop: the
// windows keep painting, the user's input waits until the work is done, and once the work has
// lasted `cursorDelayMs` the wait cursor shows. Returns when `work` has returned (an exception
// it throws comes out here). Without an application, or off the window thread, `work` simply
// runs here.
void runKeepingWindowsPainted(const std::function<void()> &work, int cursorDelayMs = 200);

} // namespace quenlo
