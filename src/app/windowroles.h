#pragma once

namespace quenlo {

// Gives the program's two windows their roles for assistive tools: the wizard a window, the
// folder picker a dialog. Qt reports a plain top-level widget as a filler.
void installWindowRoles();

} // namespace quenlo
