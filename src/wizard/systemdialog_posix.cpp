/*
 * Sets the one option that keeps QFileDialog on Qt's own widgets.
 */
#include "systemdialog.h"

#include <QFileDialog>

namespace quenlo {

void preferSystemDialog(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
}

} // namespace quenlo
