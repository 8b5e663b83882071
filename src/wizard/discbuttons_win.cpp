#include "discbuttons_platform.h"

#include "disc/windowsburner.h"

namespace quenlo {

// Windows' own Disc Image Burner writes the disc; where this Windows has none, the tip says so
// before the button is pressed.
QString burnButtonTip()
{
    return disc::windowsBurner() ? QStringLiteral("Образ папки записывается средством записи образов дисков Windows: "
                                                  "в его окне выберите привод.")
                                 : disc::noWindowsBurner();
}

} // namespace quenlo
