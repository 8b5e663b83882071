#pragma once

#include <memory>

namespace quenlo {

class TForm1;
class TOpenDir;

// The program's windows, created in the start-up order: title, main window (its creation loads
// the category list), the hidden folder picker.
struct Windows {
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TOpenDir> openDir;
    Windows();
    ~Windows();
};

// What holds for every window of the program: the title "Quenlo", one font, the Windows keys and
// what assistive tools read. Safe to call more than once.
void setUpApplication();

// Steps 1 to 3 of the start-up; the caller shows the main window and runs the event loop.
// Closing the main window ends the event loop, whatever else is shown.
std::unique_ptr<Windows> startQuenlo();

} // namespace quenlo
