/*
 * Names the font family that windowFont asks for on this platform.
 */
#include "theme.h"

namespace quenlo::theme {

QStringList windowFontFamilies()
{
    return {QStringLiteral("Liberation Sans")};
}

} // namespace quenlo::theme
