// Page 5's disc buttons: the image and the burn of the finished folder.
#include "discbuttons_platform.h"
#include "page5finish.h"
#include "tform1.h"
#include "ui/theme.h"

#include <QPushButton>

namespace quenlo {

// The buttons are children of page5, which deletes them with itself. The page and its Folder
// button must exist before this runs, since the tab order is chained from Folder.
void TForm1::AddDiscButtons()
{
    Page5Finish *page = page5;
    page->Image = new QPushButton(QStringLiteral("Образ диска…"), page);
    page->Image->setObjectName("Image");
    page->Image->setIcon(theme::compactDiscIcon());
    page->Image->setIconSize(QSize(20, 20));
    theme::place(page->Image, 83, 280, 115, 33);

    page->Burn = new QPushButton(QStringLiteral("Записать диск…"), page);
    page->Burn->setObjectName("Burn");
    page->Burn->setIcon(theme::compactDiscIcon());
    page->Burn->setIconSize(QSize(20, 20));
    theme::place(page->Burn, 206, 280, 125, 33);
    // Where burnButtonTip is empty, Qt shows no tooltip.
    page->Burn->setToolTip(burnButtonTip());

    // Right after the folder button.
    setTabOrder(page->Folder, page->Image);
    // Image must already have its place after Folder, because this call hangs Burn on it.
    setTabOrder(page->Image, page->Burn);

    connect(page->Image, &QPushButton::clicked, this, [this] { ImageClick(); });
    connect(page->Burn, &QPushButton::clicked, this, [this] { BurnClick(); });
}

} // namespace quenlo
