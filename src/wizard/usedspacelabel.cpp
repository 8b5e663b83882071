// The used space against the capacity, in Label4 on page 3.
#include "page2target.h"
#include "page3programs.h"
#include "tform1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace quenlo {

void TForm1::RefreshUsedSpace(RefreshStep step)
{
    // A count of a big folder takes a while; the window shows it is busy meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const LabelUpdate update = ScanUsedSpace(step, TargetDir, page2->Size->text(), UsedMb);
    QLabel *label = page3->Label4;
    if (update.colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(labelRgb(*update.colour)));
        label->setPalette(palette);
    }
    label->setText(update.text);
    label->adjustSize();
}

} // namespace quenlo
