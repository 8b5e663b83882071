#pragma once

class QFileDialog;

namespace quenlo {

// Makes `dialog` the platform's own file dialog where the program uses one: Explorer's on
// Windows (Quick access, libraries, the user's language and columns). The Linux build keeps
// Qt's, whose name field, completer and columns the program tunes. A dialog that carries
// widgets of its own (the icon's preview) stays Qt's everywhere.
void preferSystemDialog(QFileDialog &dialog);

} // namespace quenlo
