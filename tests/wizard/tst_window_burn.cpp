// Page 5's "Записать диск…": the dialog, the road onto a stdio: pseudo-drive, the outcomes and
// the refusals, all through the real window.
#include "disc/burn/burndrive.h"
#include "progress/window/operationrunner.h"
#include "progress/progress.h"
#include "progress/window/progresswindow.h"
#include "isoreader.h"
#include "testsupport.h"
#include "wizard/burndialog.h"
#include "wizard/page5finish.h"
#include "wizardfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// A file standing in for the disc, the only drive the scan finds.
struct BurnFixture : Page5Fixture {
    // Only a path: the fixture does not create the file, and the dialog test relies on that when
    // it checks that a cancelled burn left none.
    QString disc = scratch("disc.iso");

    // The scan addresses are static and outlive the fixture, so cleanup() clears them. A test that
    // wants other drives has to set them after constructing the fixture.
    BurnFixture() { disc::BurnDrives::setScanAddresses({drive()}); }
    QString drive() const { return "stdio:" + disc; }
};

// The defaults match what the dialog offers at first, verify on and simulate off. The label is
// Cyrillic, so reading it back from the disc also tests characters beyond ASCII.
BurnChoice choiceFor(const QString &drive, bool verify = true, bool simulate = false)
{
    BurnChoice choice;
    choice.drive = drive;
    choice.verify = verify;
    choice.simulate = simulate;
    choice.label = QStringLiteral("Мой диск");
    return choice;
}

} // namespace

// Most tests here press Burn on page 5 with the dialog's answer queued beforehand; the dialog test
// leaves the queue empty so that the real dialog opens. The burn writes to an ordinary file or a
// device node, so its result can be read back with isoread or by size.
class TestWindowBurn : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every test and every data row, also after a failed one, so no queued
    // choice, scan address or changed delay reaches the next.
    void cleanup()
    {
        BurnDialogs::reset();
        disc::BurnDrives::clearScanAddresses();
        ProgressWindows::setShowDelay(1000);
    }

    void buttonBesideImage()
    {
        BurnFixture f;
        QPushButton *image = f.form().page5->Image;
        QPushButton *burn = f.form().page5->Burn;
        QCOMPARE(burn->text(), QStringLiteral("Записать диск…"));
        QCOMPARE(burn->geometry().top(), 280);
        QCOMPARE(burn->height(), 33);
        QVERIFY(burn->geometry().left() > image->geometry().right());
        QVERIFY(burn->geometry().right() < 533);
        // The caption must fit the width the button was given, or it would be cut off.
        QVERIFY(burn->sizeHint().width() <= burn->width());
        QVERIFY(burn->isVisible());
    }

    void burnsTheFinishedDiscAndVerifies()
    {
        BurnFixture f;
        // Without a delay the progress window comes up even for a burn this short, so the test
        // covers it too.
        ProgressWindows::setShowDelay(0);
        BurnDialogs::setNextChoice(choiceFor(f.drive()));
        // Burning must leave the window open and Finish must close it, so one spy counts 0 after
        // the first click and 1 after the second.
        QSignalSpy closed(&f.form(), &TForm1::closed);
        f.clickButton("Burn");

        const auto shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MsgKind::Information);
        // Compared only up to the bracket, and the verification text is then looked for
        // separately, so the details in between may vary.
        QVERIFY2(shown[0].text.startsWith(QStringLiteral("Диск записан (")), qPrintable(shown[0].text));
        QVERIFY2(shown[0].text.contains(QStringLiteral("Проверка пройдена")), qPrintable(shown[0].text));
        QCOMPARE(closed.count(), 0);
        QCOMPARE(f.page(), 5);

        // Finish's files went into the folder first, so the disc holds them.
        QCOMPARE(f.targetFiles(), (QStringList{"AutoRun.inf", "Autorun.exe", "Files.txt"}));
        QCOMPARE(isoread::jolietFile(f.disc, "/AutoRun.inf"),
                 QByteArray("[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=ICON.ICO\r\n"));
        QCOMPARE(isoread::jolietFile(f.disc, "/Files.txt"), readBytes(f.target + "/Files.txt"));
        QCOMPARE(isoread::jolietFile(f.disc, "/Games/Editor/editor.exe"), QByteArray("MZ editor"));
        QCOMPARE(isoread::jolietVolumeId(f.disc), QStringLiteral("Мой диск"));
        QTemporaryDir extracted;
        QVERIFY(isoread::extractAll(f.disc, extracted.path() + "/all"));
        QCOMPARE(readBytes(extracted.path() + "/all/Autorun.exe"), QByteArray("MZ launcher"));

        // Finish afterwards still ends the run.
        f.clickButton("Finish");
        QCOMPARE(closed.count(), 1);
    }

    void dialogShowsTheDriveAndDefaults()
    {
        BurnFixture f;
        QString driveText, speed, label;
        // Each flag starts as the opposite of what is expected below, so the test fails if the
        // callback never runs.
        bool verify = false, verifyEnabled = false, simulate = true, simulateEnabled = false, stayedOpen = false;
        // Has to be set up before the click, which does not return while the modal dialog is open.
        // The values are copied out because the checks run after the dialog has closed.
        whenModalShown<BurnDialog>([&](BurnDialog *dialog) {
            driveText = dialog->findChild<QComboBox *>("Drive")->currentText();
            speed = dialog->findChild<QComboBox *>("Speed")->currentText();
            auto *verifyBox = dialog->findChild<QCheckBox *>("Verify");
            verify = verifyBox->isChecked();
            verifyEnabled = verifyBox->isEnabled();
            auto *simulateBox = dialog->findChild<QCheckBox *>("Simulate");
            simulate = simulateBox->isChecked();
            simulateEnabled = simulateBox->isEnabled();
            auto *edit = dialog->findChild<QLineEdit *>("Label");
            label = edit->text();
            // A slash is not accepted in the label: OK must show a warning and keep the dialog
            // open. The reject() that follows ends the dialog, so that the click on Burn can
            // return.
            edit->setText("a/b");
            QTest::mouseClick(dialog->findChild<QPushButton *>("OK"), Qt::LeftButton);
            stayedOpen = dialog->isVisible();
            dialog->reject();
        });
        f.clickButton("Burn");
        // The text is checked only as far as the free space, since that figure depends on the
        // machine's disk.
        QVERIFY2(driveText.startsWith(f.drive() + QStringLiteral(" ("))
                     && driveText.contains(QStringLiteral("— stdio file, чистый, свободно ")),
                 qPrintable(driveText));
        QCOMPARE(speed, QStringLiteral("максимальная"));
        QVERIFY(verify && verifyEnabled);
        QVERIFY(!simulate && simulateEnabled);
        QCOMPARE(label, QStringLiteral("Disc"));
        QVERIFY(stayedOpen);
        const auto shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MsgKind::Warning);
        // Cancelled: nothing written anywhere.
        QCOMPARE(f.targetFiles(), QStringList());
        QVERIFY(!QFileInfo::exists(f.disc));
    }

    void outcomes_data()
    {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<bool>("simulate");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("written");
        QTest::newRow("verify off") << false << false << QStringLiteral("\nПроверка не выполнялась.") << true;
        // Verify is on in this row as well, but the message speaks only of the test write, as
        // there is nothing on the disc to compare.
        QTest::newRow("test write") << true << true << QStringLiteral(" прошла без ошибок. Диск не изменён.") << false;
    }

    void outcomes()
    {
        QFETCH(bool, verify);
        QFETCH(bool, simulate);
        QFETCH(QString, ending);
        QFETCH(bool, written);
        BurnFixture f;
        BurnDialogs::setNextChoice(choiceFor(f.drive(), verify, simulate));
        f.clickButton("Burn");
        const auto shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MsgKind::Information);
        QVERIFY2(shown[0].text.endsWith(ending), qPrintable(shown[0].text));
        // QFileInfo gives size 0 for a missing file as well as an empty one, so either counts as
        // not written.
        QCOMPARE(QFileInfo(f.disc).size() > 0, written);
    }

    void failuresAreErrors_data()
    {
        QTest::addColumn<QStringList>("scan");
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("start");
        // Whether Finish's files are already in the target folder when the error comes. With no
        // drive found the burn stops before writing them; in the other rows the failure comes
        // later and they stay.
        QTest::addColumn<bool>("finishingFiles");
        QTest::newRow("no drive") << QStringList() << QString()
                                  << QStringLiteral("Не найден ни один привод, который может записывать диски.")
                                  << false;
        // The scan finds one address while the queued choice names another that cannot be opened,
        // which is how a drive unplugged in between looks.
        QTest::newRow("drive gone since the scan")
            << QStringList{"stdio:/dev/null"} << QStringLiteral("stdio:/nonexistent/disc.iso")
            << QStringLiteral("Привод stdio:/nonexistent/disc.iso недоступен: ") << true;
        // On Linux /dev/full opens normally and fails each write with "no space left", so the
        // error comes from the writing itself.
        QTest::newRow("full device") << QStringList{"stdio:/dev/full"} << QStringLiteral("stdio:/dev/full")
                                     << QStringLiteral("Ошибка записи диска: ") << true;
    }

    void failuresAreErrors()
    {
        QFETCH(QStringList, scan);
        QFETCH(QString, drive);
        QFETCH(QString, start);
        QFETCH(bool, finishingFiles);
        BurnFixture f;
        // Replaces the address the fixture's constructor has just set, so it must come after it.
        disc::BurnDrives::setScanAddresses(scan);
        if (!drive.isEmpty())
            BurnDialogs::setNextChoice(choiceFor(drive));
        f.clickButton("Burn");
        const auto shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MsgKind::Error);
        QVERIFY2(shown[0].text.startsWith(start), qPrintable(shown[0].text));
        QVERIFY(!shown[0].text.contains(QStringLiteral("Диск записан (")));
        if (scan.isEmpty()) { // what to do instead: the image, or the drive's group
            QVERIFY2(shown[0].text.contains(QStringLiteral("кнопкой «Образ диска…»")), qPrintable(shown[0].text));
            QVERIFY2(shown[0].text.contains(QStringLiteral("adduser $USER cdrom")), qPrintable(shown[0].text));
        }
        QCOMPARE(!f.targetFiles().isEmpty(), finishingFiles);
        QCOMPARE(f.page(), 5);
    }

    void progressWindowShowsBytesAndBuffer()
    {
        Progress progress;
        // Megabytes are shown as millions of bytes: 700 * 1024 * 1024 is 734,003,200, shown as
        // 734,0, and half of it is 367,001,600, shown as 367,0.
        progress.setTotals(700 * 1024 * 1024, 1);
        progress.setBytesDone(350 * 1024 * 1024);
        progress.setBufferFill(87);
        progress.startItem("Запись в привод /dev/sr0");
        ProgressWindow window(OperationKind::Burn, progress, nullptr);
        // Called by hand so the labels are up to date at once, without an event loop running.
        window.refresh();
        QCOMPARE(window.windowTitle(), QStringLiteral("Запись диска"));
        QCOMPARE(window.findChild<QLabel *>("current")->text(), QStringLiteral("Запись в привод /dev/sr0"));
        // The disc's megabytes in the program's Russian units and numbers, under any locale.
        const QString half = QStringLiteral("367,0");
        const QString whole = QStringLiteral("734,0");
        QCOMPARE(window.findChild<QLabel *>("amount")->text(),
                 QStringLiteral("%1 МБ из %2 МБ, буфер привода 87%").arg(half, whole));
        // The button follows the state of progress at the next refresh, so cancelling from
        // elsewhere disables it too.
        progress.requestCancel();
        window.refresh();
        QVERIFY(!window.findChild<QPushButton *>("Cancel")->isEnabled());
    }
};

QTEST_MAIN(TestWindowBurn)
#include "tst_window_burn.moc"
