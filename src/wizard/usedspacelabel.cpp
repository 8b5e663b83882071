// The used space against the capacity, in Label4 on page 3.
#include "page2target.h"
#include "page3programs.h"
#include "tform1.h"

#include "ui/workerthread.h"
#include "fileops/space/foldersize.h"

#include <QLabel>
#include <QLineEdit>

namespace quenlo {

void TForm1::RefreshUsedSpace(RefreshStep step)
{
    // A count of a big folder takes seconds: the window keeps painting and shows it is busy.
    std::uint64_t bytes = 0;
    const QString folder = TargetDir;
    runKeepingWindowsPainted([&] { bytes = FolderSize(folder); });
    const LabelUpdate update = UsedSpaceAfterCount(step, bytes, page2->Size->text(), UsedMb);
    QLabel *label = page3->Label4;
    if (update.colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(labelRgb(*update.colour)));
        label->setPalette(palette);
        // The colour in words, for those who cannot see it.
        label->setAccessibleDescription(*update.colour == LabelColour::Red ? QStringLiteral("превышена ёмкость диска")
                                                                           : QString());
    }
    label->setText(update.text);
    label->setAccessibleName(update.spoken);
    label->adjustSize();
}

} // namespace quenlo
