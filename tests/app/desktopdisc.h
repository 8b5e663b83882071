#pragma once

// Page 5's disc buttons in the desktop tests: the image and burn buttons with their dialogs on
// Linux, the image and the burn through Windows' own burner there (desktopdisc_posix.cpp,
// desktopdisc_win.cpp).
#include <QString>

namespace quenlo {
class TForm1;
}

namespace quenlo::testing::desktopdisc {

// The Enter test's rows (page, button, in the picker, key) for the disc buttons.
void addEnterRows();
// Makes the dialogs behind `button` answer "cancelled", with `image` as the only drive's disc.
// True when `button` is a disc button.
bool answerCancelled(const QString &button, const QString &image);
// Undoes answerCancelled.
void reset();
// The disc buttons and the fields of their dialogs carry the names a screen reader says.
void checkNames(TForm1 &form);

} // namespace quenlo::testing::desktopdisc
