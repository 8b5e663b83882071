// The disc dialogs of page 5 (Linux only, as the image and burning are): the platform's buttons
// beside the program's own "Записать", translated with the rest. Run once under each locale.
#include "app/translations.h"
#include "ui/messagebox.h"
#include "wizard/burndialog.h"
#include "wizard/imagedialogs.h"
#include "wizard/tform1.h"

#include <QLocale>
#include <QPushButton>
#include <QTest>

using namespace quenlo;

class TestAppTranslationsPosix : public QObject {
    Q_OBJECT
private slots:
    void discDialogButtons();
};

void TestAppTranslationsPosix::discDialogButtons()
{
    const bool russian = QLocale::system().language() == QLocale::Russian;
    QCOMPARE(installTranslations(), russian);
    const QString cancel = russian ? QStringLiteral("Отмена") : QStringLiteral("Cancel");
    MessageBoxes::setHeadless(true); // no "list" beside the test
    TForm1 form;
    LabelDialog label(&form, "Disc");
    // Qt writes OK in Latin letters in Russian too, and so do our boxes.
    QCOMPARE(label.findChild<QPushButton *>("OK")->text(), QStringLiteral("OK"));
    QCOMPARE(label.findChild<QPushButton *>("Cancel")->text(), cancel);
    BurnDialog burn(&form, {}, "Disc", {});
    QCOMPARE(burn.findChild<QPushButton *>("OK")->text(), QStringLiteral("Записать"));
    QCOMPARE(burn.findChild<QPushButton *>("Cancel")->text(), cancel);
}

QTEST_MAIN(TestAppTranslationsPosix)
#include "tst_app_translations_posix.moc"
