#pragma once

// Per-monitor DPI awareness on systems that know it; XP and Vista load none of it statically.

#include <windows.h>

namespace quenlo::launcher::dpi {

void becomeAware();   // before the first window
UINT of(HWND window); // the DPI the window is drawn at
inline int scale(int pixelsAt96, UINT dpi)
{
    return MulDiv(pixelsAt96, int(dpi), 96);
}

} // namespace quenlo::launcher::dpi
