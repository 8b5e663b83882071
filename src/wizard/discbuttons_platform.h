#pragma once

#include <QString>

namespace quenlo {

// What the burn button's tip says of how this platform burns; empty where its dialog says it.
QString burnButtonTip();

} // namespace quenlo
