#pragma once

// The launcher's one window: the disc's programs by category, and what can be done with one.

#include "disccatalogue.h"

namespace quenlo::launcher {

// With closeWhenFilled, the window closes itself once the tree holds every item and the icons
// it asked for are loaded.
int runWindow(CatalogueReading &reading, int show, bool closeWhenFilled = false);

} // namespace quenlo::launcher
