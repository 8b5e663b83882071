#include "discbuttons_platform.h"

namespace quenlo {

// The burn dialog shows the drives and what they hold.
QString burnButtonTip()
{
    return QString();
}

} // namespace quenlo
