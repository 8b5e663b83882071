#pragma once

namespace quenlo {

// What assistive tools read where Qt's own answer is wrong for us: the wizard is a window and
// the folder picker a dialog (Qt reports a plain top-level widget as a filler), and an editable
// combo box with a name of its own is called by that name (Qt on Linux calls it by its text) and
// keeps its items and actions.
void installAccessibility();

} // namespace quenlo
