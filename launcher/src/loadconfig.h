#pragma once

namespace quenlo::launcher {

// The load-configuration directory (loadconfig.cpp); main() refers to it so that it stays.
const void *loadConfig();

} // namespace quenlo::launcher
