// Page 5 on Windows: the disc image and burning are not built, and their buttons are not there,
// neither as controls nor as gaps beside "Папка".
#include "wizard/page5finish.h"
#include "wizardfixture.h"

#include <QPushButton>

using namespace quenlo;
using namespace quenlo::testing;

class TestWindowFinishWin : public QObject {
    Q_OBJECT
private slots:
    void noDiscButtons();
};

void TestWindowFinishWin::noDiscButtons()
{
    Page5Fixture f;
    const Page5Finish &page = *f.form().page5;
    QVERIFY(!page.Image);
    QVERIFY(!page.Burn);
    QStringList buttons;
    for (const QPushButton *button : page.findChildren<QPushButton *>())
        if (button->isVisible())
            buttons << button->objectName();
    QCOMPARE(buttons, QStringList{"Folder"});
    QVERIFY(!f.form().findChild<QPushButton *>("Image"));
    QVERIFY(!f.form().findChild<QPushButton *>("Burn"));
}

QTEST_MAIN(TestWindowFinishWin)
#include "tst_window_finish_win.moc"
