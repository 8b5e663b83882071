#pragma once

// The launcher's one window: the disc's programs by category, and what can be done with one.

#include "disccatalogue.h"

namespace quenlo::launcher {

int runWindow(CatalogueReading &reading, int show);

} // namespace quenlo::launcher
