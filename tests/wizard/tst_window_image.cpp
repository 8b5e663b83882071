// Page 5's disc image: the road through the window, its refusals, and Finish afterwards.
#include "progress/window/operationrunner.h"
#include "progress/window/progresswindow.h"
#include "isoreader.h"
#include "testsupport.h"
#include "wizard/imagedialogs.h"
#include "wizard/page5finish.h"
#include "wizardfixture.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <fcntl.h>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// The expected bytes of AutoRun.inf, compared both with the file in the folder and with the copy
// read out of the image.
const QByteArray kAutoRunInf = "[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=ICON.ICO\r\n";

// The image goes beside the folder, under the name the save dialog suggests.
struct ImageFixture : Page5Fixture {
    // Set after the base class has been constructed, so scratch() can be used here.
    QString output = scratch("Disc.iso");

    using Page5Fixture::Page5Fixture;
    // Lists the folder that holds both the disc folder and the image. Hidden names are included,
    // so a temporary file left behind by a broken-off image fails the comparison.
    QStringList scratchEntries() const
    {
        return QDir(QFileInfo(output).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace

// The Image button takes in a file name and a label, Finish's files and the image itself, and
// these tests stop it at different points. ImageDialogs holds prepared answers in place of the
// dialogs; where one is not set, the real dialog opens and whenModalShown works it. Results are
// judged by the message boxes, the files in the folder and the image read back through isoread.
class TestWindowImage : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test row, also after a failed one. The delay and the prepared
    // answers are held outside the fixture, so what one test sets would otherwise reach the next.
    void cleanup()
    {
        ProgressWindows::setShowDelay(1000);
        ImageDialogs::reset();
    }
    void buttonBesideFolder();
    void imageHoldsTheFinishedDisc();
    void saveDialogSuggestsFolderNameBeside();
    void labelDialogRefusesWhatCannotBeStored();
    void missingProgramAsksFirst_data();
    void missingProgramAsksFirst();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void cancelInTheProgressWindow();
    void finishingErrorStopsBeforeTheImage();
    void unlistedFolderAskedAbout_data();
    void unlistedFolderAskedAbout();
    void linkAtAutoRunInfNotFollowed();
};

void TestWindowImage::buttonBesideFolder()
{
    ImageFixture f;
    QPushButton *folder = f.form().page5->Folder;
    QPushButton *image = f.form().page5->Image;
    QCOMPARE(folder->geometry(), QRect(0, 280, 75, 33));
    QCOMPARE(image->text(), QStringLiteral("Образ диска…"));
    QCOMPARE(image->geometry().top(), 280);
    QCOMPARE(image->height(), 33);
    // QRect::right() is left + width - 1, here 74, so the image button may start at 75 at the
    // earliest.
    QVERIFY(image->geometry().left() > folder->geometry().right());
    QVERIFY(!image->icon().isNull());
    // No text cut off: the caption with its picture fits the button.
    QVERIFY(image->sizeHint().width() <= image->width());
}

// Goes from the button to the finished image without a refusal, then presses Finish in the same
// window. The button must leave the window open on page 5; Finish closes it and must leave the
// same files with the same content.
void TestWindowImage::imageHoldsTheFinishedDisc()
{
    ImageFixture f;
    ImageDialogs::setNextFile(f.output);
    ImageDialogs::setNextLabel(QStringLiteral("Мой диск"));
    QSignalSpy closed(&f.form(), &TForm1::closed);
    f.clickButton("Image");

    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MsgKind::Information);
    // Russian numbers in the Russian text, whatever the locale: "1,2 МБ (1 173 504 байт)".
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Russian digits are grouped by a no-break space, so QLocale forms the expected text instead
    // of it being typed. A megabyte counts as 1,000,000 bytes here: 1173504 / 1e6 rounds to 1,2.
    QVERIFY2(shown[0].text.contains(f.output)
                 && shown[0].text.contains(russian.toString(QFileInfo(f.output).size() / 1e6, 'f', 1) + " МБ")
                 && shown[0].text.contains(russian.toString(QFileInfo(f.output).size()) + " байт"),
             qPrintable(shown[0].text));
    QCOMPARE(closed.count(), 0);
    QCOMPARE(f.page(), 5);

    // Finish's files went into the folder first, so the image holds them.
    QCOMPARE(f.targetFiles(), (QStringList{"AutoRun.inf", "Autorun.exe", "Files.txt"}));
    QCOMPARE(isoread::jolietFile(f.output, "/AutoRun.inf"), kAutoRunInf);
    QCOMPARE(isoread::jolietFile(f.output, "/Files.txt"), readBytes(f.target + "/Files.txt"));
    QCOMPARE(isoread::jolietFile(f.output, "/Autorun.exe"), QByteArray("MZ launcher"));
    QCOMPARE(isoread::jolietFile(f.output, "/Games/Editor/editor.exe"), QByteArray("MZ editor"));
    QCOMPARE(isoread::jolietVolumeId(f.output), QStringLiteral("Мой диск"));

    // Finish afterwards changes nothing the image lacks.
    const QByteArray filesTxt = readBytes(f.target + "/Files.txt");
    f.clickButton("Finish");
    QCOMPARE(closed.count(), 1);
    QCOMPARE(f.targetFiles(), (QStringList{"AutoRun.inf", "Autorun.exe", "Files.txt"}));
    QCOMPARE(readBytes(f.target + "/Files.txt"), filesTxt);
    QCOMPARE(readBytes(f.target + "/AutoRun.inf"), kAutoRunInf);
}

// The dialog blocks clickButton while it is open, so the callback must be registered first, copy
// what it needs out of the dialog and then close it; the checks follow once the click has
// returned.
void TestWindowImage::saveDialogSuggestsFolderNameBeside()
{
    ImageFixture f;
    QStringList filters;
    QStringList selected;
    QString directory;
    whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        selected = dialog->selectedFiles();
        directory = dialog->directory().absolutePath();
        dialog->reject();
    });
    f.clickButton("Image");
    QCOMPARE(filters, QStringList{QStringLiteral("Образ диска (*.iso)")});
    QCOMPARE(selected, QStringList{f.output});
    QCOMPARE(directory, QFileInfo(f.output).absolutePath());
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(f.targetFiles(), QStringList()); // cancelled: nothing written
}

// No label is prepared, so the real dialog opens and offers the folder's name. The first OK, with
// the slash in a/b, must bring a warning and leave it open; the second closes it and the image is
// written. Hence two boxes: the warning, then the information.
void TestWindowImage::labelDialogRefusesWhatCannotBeStored()
{
    ImageFixture f;
    ImageDialogs::setNextFile(f.output);
    QString offered;
    bool stayedOpen = false;
    whenModalShown<LabelDialog>([&](LabelDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>("Label");
        offered = edit->text();
        edit->setText("a/b");
        QTest::mouseClick(dialog->findChild<QPushButton *>("OK"), Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        edit->setText("Сборник");
        QTest::mouseClick(dialog->findChild<QPushButton *>("OK"), Qt::LeftButton);
    });
    f.clickButton("Image");
    QCOMPARE(offered, QStringLiteral("Disc"));
    QVERIFY(stayedOpen);
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].kind, MsgKind::Warning);
    QVERIFY(shown[0].text.contains(QStringLiteral("Метка диска")));
    QCOMPARE(shown[1].kind, MsgKind::Information);
    QCOMPARE(isoread::jolietVolumeId(f.output), QStringLiteral("Сборник"));
}

void TestWindowImage::missingProgramAsksFirst_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("yes") << MsgAnswer::Yes << true;
    QTest::newRow("no") << MsgAnswer::No << false;
    QTest::newRow("closed") << MsgAnswer::Cancel << false;
}

// The record names Games\Gone\gone.exe, which is not in the folder, so a question comes before
// anything is written. Yes goes on to the image; No and closing the box both stop, with neither an
// image nor Finish's files.
void TestWindowImage::missingProgramAsksFirst()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, written);
    ImageFixture f("700", "Games\\Gone\\gone.exe");
    ImageDialogs::setNextFile(f.output);
    ImageDialogs::setNextLabel(QStringLiteral("Disc"));
    MessageBoxes::queueAnswer(answer);
    // Going on meets a second question, so Yes needs a second answer behind the first. The other
    // two rows stop at the first question.
    if (answer == MsgAnswer::Yes)
        MessageBoxes::queueAnswer(MsgAnswer::No); // Games/Editor, which no record names, stays
    f.clickButton("Image");
    const auto shown = MessageBoxes::takeShown();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown[0].kind, MsgKind::Warning);
    QCOMPARE(shown[0].buttons, MsgButtons::YesNo);
    QVERIFY2(shown[0].text.contains("Games\\Gone\\gone.exe") && shown[0].text.contains(QStringLiteral("(всего: 1)")),
             qPrintable(shown[0].text));
    QCOMPARE(QFileInfo::exists(f.output), written);
    // Not going on leaves the folder as it was.
    QCOMPARE(f.targetFiles().isEmpty(), !written);
}

// The last column tells how far the work gets before the refusal: a bad place for the image is
// found before Finish's files are written, a bad label or too small a capacity after that. The
// says column is a piece of the expected message.
void TestWindowImage::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<QString>("output"); // relative to the scratch folder
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("finishFilesWritten");

    QTest::newRow("inside the folder") << "700"
                                       << "Disc/Games/Disc.iso"
                                       << "Disc"
                                       << "внутри папки" << false;
    QTest::newRow("no such folder") << "700"
                                    << "none/Disc.iso"
                                    << "Disc"
                                    << "не найдена" << false;
    QTest::newRow("label") << "700"
                           << "Disc.iso"
                           << "a?b"
                           << "Метка диска" << true;
    // The files come to far less than 1 MB; the directories and the launcher's sectors do not.
    QTest::newRow("over capacity") << "0"
                                   << "Disc.iso"
                                   << "Disc"
                                   << "не помещается" << true;
}

void TestWindowImage::refusalsChangeNothing()
{
    QFETCH(QString, capacity);
    QFETCH(QString, output);
    QFETCH(QString, label);
    QFETCH(QString, says);
    QFETCH(bool, finishFilesWritten);
    ImageFixture f(capacity);
    ImageDialogs::setNextFile(f.scratch(output));
    ImageDialogs::setNextLabel(label);
    QSignalSpy closed(&f.form(), &TForm1::closed);
    f.clickButton("Image");
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].kind == MsgKind::Error, qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(says), qPrintable(shown[0].text));
    QCOMPARE(closed.count(), 0);
    QCOMPARE(f.page(), 5);
    // Disc stands alone: no image, no temporary file, and the absent folder none has not been
    // created.
    QCOMPARE(f.scratchEntries(), QStringList{"Disc"});
    QCOMPARE(f.targetFiles().isEmpty(), !finishFilesWritten);
}

// Cancelling must leave an earlier image at the same path byte for byte, and no partial file
// beside it.
void TestWindowImage::cancelInTheProgressWindow()
{
    // With a capacity of 700 the 2000 MB file below would not fit, and there would be no copying
    // to cancel.
    ImageFixture f("5000");
    // A large file with its blocks allocated but never written (no holes the image could skip):
    // copying it lasts long enough to press Cancel, and creating it writes nothing.
    QFile big(f.target + "/Games/Editor/data.bin");
    QVERIFY(big.open(QIODevice::WriteOnly));
    // posix_fallocate returns the error number itself instead of setting errno, so 0 is success.
    QCOMPARE(::posix_fallocate(big.handle(), 0, off_t(2000) * 1000 * 1000), 0);
    big.close();
    const QByteArray earlier = "an earlier image";
    writeBytes(f.output, earlier);

    // No delay, so that the window need not wait for the copy to last a while; cleanup puts 1000
    // back.
    ProgressWindows::setShowDelay(0);
    ImageDialogs::setNextFile(f.output);
    ImageDialogs::setNextLabel(QStringLiteral("Disc"));
    QString title;
    whenModalShown<ProgressWindow>([&](ProgressWindow *window) {
        title = window->windowTitle();
        QTest::mouseClick(window->findChild<QPushButton *>("Cancel"), Qt::LeftButton);
    });
    f.clickButton("Image");
    const auto shown = MessageBoxes::takeShown();
    // If the progress window did not come up, title is still empty and the box's text may tell
    // why; value(0) gives a default entry when there was no box.
    QVERIFY2(title == QStringLiteral("Образ диска"), qPrintable(shown.value(0).text));
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("отменена")), qPrintable(shown[0].text));
    QCOMPARE(readBytes(f.output), earlier);
    QCOMPARE(f.scratchEntries(), (QStringList{"Disc", "Disc.iso"}));
}

// Finish's files come before the image, so an error in writing Files.txt ends the run there: no
// image is made, and AutoRun.inf is not written either.
void TestWindowImage::finishingErrorStopsBeforeTheImage()
{
    ImageFixture f;
    QVERIFY(QDir(f.target).removeRecursively());
    QVERIFY(QDir().mkpath(f.target + "/Files.txt")); // the catalogue cannot be written over a folder
    // Put back after the removal, or the question about a missing program would come first.
    makeFile(f.target + "/Games/Editor/editor.exe", "MZ editor");
    ImageDialogs::setNextFile(f.output);
    ImageDialogs::setNextLabel(QStringLiteral("Disc"));
    f.clickButton("Image");
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].errorDisplay);
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Cannot create file \"%1/Files.txt\". ").arg(f.target)),
             qPrintable(shown[0].text));
    QCOMPARE(f.page(), 5);
    QVERIFY(!QFileInfo::exists(f.output));
    QVERIFY(!QFileInfo::exists(f.target + "/AutoRun.inf"));
}

// There are three outcomes: No keeps the folder and goes on, while closing the box gives up the
// image. In missingProgramAsksFirst both of these stop.
void TestWindowImage::unlistedFolderAskedAbout_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("written");
    QTest::newRow("yes: deleted, then the image") << MsgAnswer::Yes << true << true;
    QTest::newRow("no: kept, in the image") << MsgAnswer::No << false << true;
    QTest::newRow("closed: no image") << MsgAnswer::Cancel << false << false;
}

void TestWindowImage::unlistedFolderAskedAbout()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, deleted);
    QFETCH(bool, written);
    ImageFixture f;
    makeFile(f.target + "/Games/Big/setup.bin", QByteArray(100000, 's')); // as a killed Add left it
    ImageDialogs::setNextFile(f.output);
    ImageDialogs::setNextLabel(QStringLiteral("Disc"));
    MessageBoxes::queueAnswer(answer);
    f.clickButton("Image");
    const auto shown = MessageBoxes::takeShown();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown[0].buttons, MsgButtons::YesNo);
    QCOMPARE(shown[0].text.section(u'\n', 0, 1),
             QStringLiteral("На диске есть папки, которых нет в каталоге:\nGames/Big"));
    QCOMPARE(QFileInfo::exists(f.target + "/Games/Big"), !deleted);
    QVERIFY(QFileInfo::exists(f.target + "/Games/Editor/editor.exe"));
    QCOMPARE(QFileInfo::exists(f.output), written);
    if (written)
        QCOMPARE(isoread::jolietPaths(f.output).contains("/Games/Big/setup.bin"), !deleted);
}

// AutoRun.inf starts as a symbolic link to a file outside the folder. The link itself must be
// replaced by a plain file; writing through it would overwrite notes.txt.
void TestWindowImage::linkAtAutoRunInfNotFollowed()
{
    // The image button writes Finish's files first, by the same road.
    ImageFixture f;
    makeFile(f.scratch("outside/notes.txt"), "precious user notes");
    QVERIFY(QFile::link(f.scratch("outside/notes.txt"), f.target + "/AutoRun.inf"));
    ImageDialogs::setNextFile(f.output);
    ImageDialogs::setNextLabel(QStringLiteral("Disc"));
    f.clickButton("Image");
    QCOMPARE(MessageBoxes::takeShown().size(), 1);
    QCOMPARE(readBytes(f.scratch("outside/notes.txt")), QByteArray("precious user notes"));
    QVERIFY(!QFileInfo(f.target + "/AutoRun.inf").isSymLink());
    QCOMPARE(isoread::jolietFile(f.output, "/AutoRun.inf"), kAutoRunInf);
}

QTEST_MAIN(TestWindowImage)
#include "tst_window_image.moc"
