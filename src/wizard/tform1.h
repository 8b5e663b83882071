#pragma once

#include "base/folderlock.h"
#include "catalogue/cataloguesource.h"
#include "fileops/space/usedspace.h"
#include "pagecontainer.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace quenlo {

struct BurnChoice;
namespace disc {
class DiscImage;
}
class Page2Target;
class Page3Programs;
class Page4Options;
class Page5Finish;

// The wizard's main window: five pages, moved between only with Back and Next.
//
// Where the handlers are: the frame, page flow and the folder picker's Open in tform1.cpp;
// leaving page 2 in targetstep.cpp; Add in addprogram.cpp, Del in removeprogram.cpp; the used
// space in usedspacelabel.cpp; Finish and the folder button of page 5 in finishing.cpp, its
// disc image button in imageclick.cpp and its burn button in burnclick.cpp; the disc buttons are
// put on page 5 by discbuttons_posix.cpp (the Windows build has neither: discbuttons_win.cpp).
// A handler that touches one page only lives in that page's class (page3programs.cpp: the file
// button and the tree's menu; page4options.cpp: the icon button).
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

    // Shows the folder picker, which lives beside this window; page 2's Open calls it.
    void setFolderPicker(std::function<void()> showPicker) { m_showFolderPicker = std::move(showPicker); }

    void NextClick();
    void PrevClick();
    void TabChange(int newTab, bool &allowChange);
    void OpenClick();
    void AddClick();
    void DelClick();
    void FinishClick();
    void FolderClick();
    // Puts the disc image and burn buttons on page 5 where the platform can write discs.
    void AddDiscButtons();
    // Writes the finished disc folder into an ISO image; the window stays open.
    void ImageClick();
    // Writes the finished disc folder onto a disc in a drive; the window stays open.
    void BurnClick();

    // The folder picker's Open on a prepared folder: loads its catalogue (`catalogueFile`, its
    // Files.txt), removes the leftovers of killed writes and reports the program folders that
    // the catalogue does not name. A folder another window has open is not loaded.
    void LoadPreparedFolder(const QString &catalogueFile);

    // Scans TargetDir, sets UsedMb, recolours Label4 by the step's rule and sets its text.
    void RefreshUsedSpace(RefreshStep step);

    QString targetDir() const { return TargetDir; }
    std::int32_t usedMb() const { return UsedMb; }
    bool navigating() const { return Navigating; }

    PageContainer *Tab;
    QPlainTextEdit *Memo1;
    QPushButton *Prev;
    QPushButton *Next;
    QPushButton *Finish;
    // Built when first shown or reached.
    PageRef<Page2Target> page2;
    PageRef<Page3Programs> page3;
    PageRef<Page4Options> page4;
    PageRef<Page5Finish> page5;

    static QString welcomeText();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    // Ties a page just built into the window: its handlers, its place in the tab order.
    void TiePage(int index);
    bool Page2Step();
    // What Finish writes into the target folder before it closes the window; raises on failure.
    // False, after telling the user, when the launcher or the icon could not be copied.
    bool WriteFinishingFiles();
    // Files.txt from the catalogue, as Finish writes it; raises on failure.
    void WriteCatalogue();
    // Asks whether to write Files.txt first when the catalogue differs from it; false keeps the
    // window open (Cancel, or a write that failed).
    bool KeepCatalogueBeforeClosing();
    // Asks before the catalogue replaces a Files.txt of TargetDir that was not read whole; true
    // when it may be written.
    bool ConfirmCatalogueOverwrite();
    // Asks, naming them, whether to go on when programs of the catalogue are missing from the
    // folder; true when none are missing or the user said Yes.
    bool ConfirmMissingPrograms(const QString &question);
    // Before an image or a disc is made of TargetDir: the missing programs, the unlisted folders
    // (only after a catalogue read whole) and a Files.txt not read whole are asked about, then the
    // folder is finished as Finish leaves it; false when the user stopped there.
    bool PrepareFolderForDisc(const QString &question);
    // Lists the program folders of `folder` that the catalogue does not name and asks whether
    // to delete them; false when the user closed the question without an answer.
    bool ReportUnlistedFolders(const QString &folder);
    // Removes the temporaries of killed runs from `folder`, saying so when a copy was cut short.
    void RemoveLeftovers(const QString &folder);
    // The drive part of BurnClick: checks the disc, asks before blanking, writes and verifies.
    void BurnImage(const BurnChoice &choice, const disc::DiscImage &image);

    QString TargetDir;
    std::int32_t UsedMb = 0;
    bool Navigating = false;
    // Finish has written what it writes; closing asks nothing more.
    bool m_finished = false;
    std::function<void()> m_showFolderPicker;
    // Held on TargetDir from the page-2 step on, so that a second window cannot take it.
    FolderLock m_targetLock;
    QStringList m_loadedCategories;    // the list as FormCreate read it, for the merge at close
    CatalogueSource m_catalogueSource; // the Files.txt last loaded, and whether it came whole
};

} // namespace quenlo
