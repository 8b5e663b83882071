#pragma once

#include "catalogue/catalogue.h"
#include "testsupport.h"
#include "wizard/filedialogs.h"
#include "wizard/page3programs.h"
#include "wizard/page4options.h"
#include "wizardfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QSignalSpy>

namespace quenlo::testing {

inline const QByteArray kAutoRunInf = "[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=ICON.ICO\r\n";

// Page 5 reached with a launcher in AppDir, an icon to choose and one catalogue entry.
struct FinishFixture : WizardFixture {
    QString target; // as typed on page 2
    Page4Options *p4 = nullptr;

    explicit FinishFixture(bool withLauncher = true)
    {
        if (withLauncher) {
            QDir().mkpath(appDir() + "EXE");
            writeBytes(appDir() + "EXE/Autorun.exe", "MZ launcher");
        }
        writeBytes(scratch("disc.ico"), "icon bytes");
        target = QDir::toNativeSeparators(scratch("Disc"));
        open("Games\r\n");
        reachPage3(target, "700");
        form().page3->catalogue->addFirst("Editor");
        p4 = form().page4;
        next();
        next();
        QCOMPARE(page(), 5);
    }
    QStringList targetFiles() const { return QDir(target).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Back to page 4, the icon chosen, then Finish, which must close the window.
    void finishWithIcon()
    {
        back();
        p4->Ico->click();
        FileOpenDialog::setNextAnswer(scratch("disc.ico"));
        clickButton("Button1");
        next();
        QSignalSpy closed(&form(), &TForm1::closed);
        clickButton("Finish");
        QCOMPARE(closed.count(), 1);
    }
};

} // namespace quenlo::testing
