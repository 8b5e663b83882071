#include "theme.h"

namespace quenlo::theme {

// Every Windows has Arial, and Liberation Sans has its metrics: the geometry fits both. Liberation
// Sans stays second for a font folder without Arial (the tests' offscreen platform).
QStringList windowFontFamilies()
{
    return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
}

} // namespace quenlo::theme
