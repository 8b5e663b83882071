// The disc image and burning libraries do not build for Windows; the folder is burnt with the
// system's own "Burn to disc" (README.TXT says how), so page 5 shows no disc buttons.
#include "tform1.h"

namespace quenlo {

void TForm1::AddDiscButtons() {}

} // namespace quenlo
