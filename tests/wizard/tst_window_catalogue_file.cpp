// Reopening a folder whose Files.txt an editor saved in another encoding, or that cannot be read
// whole: what the user is told, what is asked about the folders, and what Finish writes over.
#include "ui/guard.h"
#include "catalogue/catalogue.h"
#include "catalogue/core/textencoding.h"
#include "testsupport.h"
#include "disc/burn/burndrive.h"
#include "wizard/burndialog.h"
#include "wizard/imagedialogs.h"
#include "wizard/page2target.h"
#include "wizard/page3programs.h"
#include "wizardfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// Reopens a disc folder whose Files.txt holds chosen bytes, goes on to Finish, the image or the
// burn, and checks both the messages and the files left on the disk. kRecord and kRecord1251 are
// one catalogue as text and as Windows-1251 bytes: tests encode the first in other ways and
// compare what Finish writes with the second. ReopenFixture prepares the folder and page 2,
// reopen() loads the file, and finishFromPage2() or finish() carries on from there. MessageBoxes
// records what was shown and holds queued answers, so an answer is queued before the click that
// needs it, and takeShown() empties the record between steps.
const QString kRecord = QStringLiteral("Игра\r\n\tИгры\\Игра\\игра.exe\r\n\tNo Serial\r\n");
// A hex escape runs on for as long as hex digits follow, so a digit or a letter from a to f placed
// right after one would be swallowed; the dot before exe ends the last one here.
const QByteArray kRecord1251 =
    "\xc8\xe3\xf0\xe0\r\n\t\xc8\xe3\xf0\xfb\\\xc8\xe3\xf0\xe0\\\xe8\xe3\xf0\xe0.exe\r\n\tNo Serial\r\n";

// Writes the byte order mark and then two bytes for each UTF-16 unit. И, U+0418, becomes 18 04 in
// little endian and 04 18 in big endian. Surrogate pairs come out right as well, since each half
// is a unit of its own.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xff);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// A prepared folder holding the catalogue's program, and a page 2 in Browse mode on it, as the
// folder picker leaves it.
struct ReopenFixture : WizardFixture {
    QString disc = scratch("Disc");
    TForm1 &form = open();

    // The files must exist before the wizard is led to the folder. The window starts on page 1,
    // and the single next() reaches page 2, where finishFromPage2() begins counting.
    explicit ReopenFixture(const QByteArray &filesTxt)
    {
        makeFile(disc + QStringLiteral("/Игры/Игра/игра.exe"), "MZ game");
        makeFile(disc + "/Files.txt", filesTxt);
        next();
        form.page2->Browse->click();
        form.page2->BrDir->setText(disc);
        form.page2->Size->setText("700");
    }
    // May be called again on the same fixture after the file has changed; the size test does so to
    // see what survives of the first reading.
    void reopen()
    {
        guarded([this] { form.LoadPreparedFolder(disc + "/Files.txt"); });
    }
    // On to page 5 and Finish; true when the window closed.
    bool finishFromPage2()
    {
        for (int page = 2; page < 5; ++page)
            next();
        // A page that would not go on and a Finish that was refused both end in false; this line
        // in the log tells them apart.
        if (this->page() != 5)
            qWarning("stopped on page %d", this->page());
        return finish();
    }
    bool finish()
    {
        // A new spy for each call, so a second try after a refused Finish is judged by itself.
        QSignalSpy closed(&form, &TForm1::closed);
        clickButton("Finish");
        return closed.count() == 1;
    }
    QString firstEntry() const { return form.page3->catalogue->text(form.page3->catalogue->entryAt(0)); }
};

// The box the next action shows, as the screen shows it, saved as a picture; then answered OK.
void photographNextBox(const QString &png)
{
    // A real box blocks its caller, so this must run before the action that shows it. The timer
    // then fires inside the box's own event loop, where the box can be found, pictured and closed.
    MessageBoxes::setHeadless(false);
    QTimer::singleShot(0, [png] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *box = QApplication::activeModalWidget();
        QTest::qWait(200); // laid out and painted
        const QRect frame = box->frameGeometry();
        QPixmap shot = box->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        // Grabbing the screen gives no usable picture on some platforms, so the widget is then
        // drawn directly, without its window frame.
        if (shot.isNull() || QGuiApplication::platformName() == "offscreen")
            shot = box->grab();
        QVERIFY(shot.save(png));
        // Return presses the default button, which closes the box and lets the action under test
        // go on.
        QTest::keyClick(box, Qt::Key_Return);
    });
}

} // namespace

class TestWindowCatalogueFile : public QObject {
    Q_OBJECT
private slots:
    // Also covers a test that fails between photographNextBox() and its own reset; otherwise later
    // boxes would wait on the screen for an answer.
    void cleanup() { MessageBoxes::setHeadless(true); }
    void otherEncodingToldOnceAndWrittenIn1251_data();
    void otherEncodingToldOnceAndWrittenIn1251();
    void readInPartIsNeitherCheckedNorWrittenOverUnasked_data();
    void readInPartIsNeitherCheckedNorWrittenOverUnasked();
    void entryOutside1251NamedAndRefusedByFinish();
    void fileTooLargeIsNotReadNorWrittenOverUnasked();
    void discAsksBeforeWritingOverAFileReadInPart_data();
    void discAsksBeforeWritingOverAFileReadInPart();
};

void TestWindowCatalogueFile::otherEncodingToldOnceAndWrittenIn1251_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");
    // File name of the picture to take of the message; empty where none is taken and the box stays
    // headless.
    QTest::addColumn<QString>("shot");
    QTest::newRow("UTF-8 without a mark") << kRecord.toUtf8() << "UTF-8"
                                          << "wizard-utf8.png";
    QTest::newRow("UTF-8 with a mark") << "\xEF\xBB\xBF" + kRecord.toUtf8() << "UTF-8 (с меткой BOM)"
                                       << "";
    QTest::newRow("UTF-16 LE") << utf16(kRecord, false) << "UTF-16"
                               << "wizard-utf16.png";
    // Both byte orders are named simply UTF-16 to the user.
    QTest::newRow("UTF-16 BE") << utf16(kRecord, true) << "UTF-16"
                               << "";
}

// Read as what it is: its program is listed, so nothing is asked about the folders; Finish
// writes the same catalogue in Windows-1251 without asking.
void TestWindowCatalogueFile::otherEncodingToldOnceAndWrittenIn1251()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    QFETCH(QString, shot);
    ReopenFixture f(bytes);
    if (!shot.isEmpty())
        photographNextBox(QStringLiteral(QUENLO_TEST_OUTPUT "/") + shot);
    f.reopen();
    QCOMPARE(f.firstEntry(), QStringLiteral("Игра"));
    // Each line of the file is an entry: title, path and serial number make three for one program.
    QCOMPARE(f.form.page3->catalogue->entryCount(), 3);
    const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MsgKind::Information);
    QCOMPARE(shown[0].buttons, MsgButtons::Ok);
    QVERIFY2(shown[0].text.contains(QStringLiteral("в кодировке %1 и прочитан").arg(named))
                 && shown[0].text.contains(QStringLiteral("запишет его в кодировке Windows-1251")),
             qPrintable(shown[0].text));
    // Boxes must be recorded again rather than shown before Finish is pressed, or an unexpected
    // one would stop the test.
    MessageBoxes::setHeadless(true);

    QVERIFY(f.finishFromPage2());
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(readBytes(f.disc + "/Files.txt"), kRecord1251);
}

void TestWindowCatalogueFile::readInPartIsNeitherCheckedNorWrittenOverUnasked_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told"); // the start of what the user is told at reopening
    QTest::addColumn<bool>("errorDisplay");
    QTest::addColumn<bool>("storable"); // no U+FFFD, which Windows-1251 cannot hold, stands in the tree
    // The byte FF cannot occur in UTF-8, so decoding leaves U+FFFD after "Other". The good record
    // comes first in both rows, so the tree's first entry is the same.
    QTest::newRow("UTF-8 mark, bad bytes") << "\xEF\xBB\xBF" + kRecord.toUtf8() + "Other\xff\r\n\tGames\\Big\\big.exe\r\n"
                                           << "Файл Files.txt был сохранён" << false << false;
    // Three tabs put the line on level 3 directly below a title on level 0, which skips levels and
    // ends the reading there.
    QTest::newRow("level error") << kRecord1251 + "Other\r\n\t\t\tGames\\Big\\big.exe\r\n"
                                 << "Invalid level (3) for item \"Games\\Big\\big.exe\"" << true << true;
}

// The unread part may list Games/Big: nothing offers to delete it, and Finish asks before it
// replaces the file; No keeps it byte for byte and the window open, Yes writes what is shown.
void TestWindowCatalogueFile::readInPartIsNeitherCheckedNorWrittenOverUnasked()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    QFETCH(bool, errorDisplay);
    QFETCH(bool, storable);
    ReopenFixture f(bytes);
    makeFile(f.disc + "/Games/Big/big.exe", "MZ big");
    f.reopen();
    QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    // A single box: a question about the folder Games/Big, which the part that was read does not
    // list, would be a second one.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(told), qPrintable(shown[0].text));
    QCOMPARE(shown[0].errorDisplay, errorDisplay);
    QCOMPARE(f.firstEntry(), QStringLiteral("Игра"));
    QVERIFY(QFileInfo::exists(f.disc + "/Games/Big/big.exe"));

    MessageBoxes::queueAnswer(MsgAnswer::No);
    QVERIFY(!f.finishFromPage2());
    shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MsgKind::Warning);
    QCOMPARE(shown[0].buttons, MsgButtons::YesNo);
    QCOMPARE(shown[0].defaultAnswer, MsgAnswer::No);
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Файл Files.txt в папке диска прочитан не полностью")),
             qPrintable(shown[0].text));
    QCOMPARE(readBytes(f.disc + "/Files.txt"), bytes);
    // AutoRun.inf is missing too, so the question comes before any of Finish's files is written.
    QVERIFY(!QFileInfo::exists(f.disc + "/AutoRun.inf"));
    QCOMPARE(f.page(), 5);

    // The earlier No is not remembered: the same question comes again, and this time it is
    // answered Yes.
    MessageBoxes::queueAnswer(MsgAnswer::Yes);
    QCOMPARE(f.finish(), storable);
    shown = MessageBoxes::takeShown();
    QVERIFY(QFileInfo::exists(f.disc + "/Games/Big/big.exe"));
    if (!storable) {
        // Yes was given; the entry that holds U+FFFD must be changed first.
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[1].errorDisplay);
        QVERIFY2(shown[1].text.contains(QStringLiteral("«Other\uFFFD»")), qPrintable(shown[1].text));
        QCOMPARE(readBytes(f.disc + "/Files.txt"), bytes);
        return;
    }
    QCOMPARE(shown.size(), 1);
    // Compared with the catalogue's own bytes rather than kRecord1251, because the tree also holds
    // the entry "Other".
    QCOMPARE(readBytes(f.disc + "/Files.txt"), f.form.page3->catalogue->fileBytes());
    QVERIFY(QFileInfo::exists(f.disc + "/AutoRun.inf"));
}

void TestWindowCatalogueFile::entryOutside1251NamedAndRefusedByFinish()
{
    // Valid UTF-8 throughout, so the file is read whole, but the Chinese characters have no code
    // in Windows-1251.
    const QByteArray bytes =
        (kRecord + QStringLiteral("Игра 游戏\r\n\tИгры\\Игра\\игра.exe\r\n\tNo Serial\r\n")).toUtf8();
    ReopenFixture f(bytes);
    f.reopen();
    QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("Windows-1251"))
                 && shown[0].text.contains(QStringLiteral("«Игра 游戏»")),
             qPrintable(shown[0].text));
    // Entries 0 to 2 belong to the first record, so index 3 is the title of the second.
    QCOMPARE(f.form.page3->catalogue->text(f.form.page3->catalogue->entryAt(3)), QStringLiteral("Игра 游戏"));

    QVERIFY(!f.finishFromPage2());
    shown = MessageBoxes::takeShown();
    // Only the error and no question first: nothing of the file went unread, so the entry that
    // cannot be stored is all that stops Finish.
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].errorDisplay);
    QVERIFY2(shown[0].text.contains(QStringLiteral("«Игра 游戏»")), qPrintable(shown[0].text));
    QCOMPARE(readBytes(f.disc + "/Files.txt"), bytes);
    QVERIFY(!QFileInfo::exists(f.disc + "/AutoRun.inf"));
}

void TestWindowCatalogueFile::fileTooLargeIsNotReadNorWrittenOverUnasked()
{
    ReopenFixture f(kRecord1251);
    f.reopen();
    // Windows-1251 is the encoding Finish writes, so a file already in it is opened without a
    // message.
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QFile file(f.disc + "/Files.txt");
    // One byte over the limit, the smallest size that must be refused.
    QVERIFY(file.resize(qint64(filestxt::core::kLargestFile) + 1)); // sparse
    f.reopen();
    QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].errorDisplay);
    QVERIFY2(shown[0].text.contains(QStringLiteral("больше 128 МБ")), qPrintable(shown[0].text));
    QCOMPARE(f.firstEntry(), QStringLiteral("Игра")); // what the first reading gave

    MessageBoxes::queueAnswer(MsgAnswer::No);
    // The tree still holds a good catalogue from the first reading, yet Finish has to ask, because
    // the file now on the disk was not read.
    QVERIFY(!f.finishFromPage2());
    shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("его не удалось прочитать")), qPrintable(shown[0].text));
    // The size alone shows that the file was left as it was, without reading it all back; the
    // small catalogue written over it would be far shorter.
    QCOMPARE(QFileInfo(f.disc + "/Files.txt").size(), qint64(filestxt::core::kLargestFile) + 1);
}

void TestWindowCatalogueFile::discAsksBeforeWritingOverAFileReadInPart_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("image") << "Image";
    QTest::newRow("burn") << "Burn";
}

// The image and the burn write Finish's files first: the same question, and No stops them.
void TestWindowCatalogueFile::discAsksBeforeWritingOverAFileReadInPart()
{
    QFETCH(QString, button);
    const QByteArray bytes = kRecord1251 + "Other\r\n\t\t\tGames\\Big\\big.exe\r\n";
    ReopenFixture f(bytes);
    makeFile(f.disc + "/Games/Big/big.exe", "MZ big");
    f.reopen();
    QCOMPARE(MessageBoxes::takeShown().size(), 1); // the level error
    for (int page = 2; page < 5; ++page)
        f.next();
    QCOMPARE(f.page(), 5);
    const QString output = f.scratch("Disc.iso");
    // Both the image and the burn are given their answers, aimed at the same output file, so one
    // body serves either button; the row uses only one set.
    ImageDialogs::setNextFile(output);
    ImageDialogs::setNextLabel(QStringLiteral("Disc"));
    disc::BurnDrives::setScanAddresses({"stdio:" + output});
    BurnChoice choice;
    choice.drive = "stdio:" + output;
    choice.label = QStringLiteral("Disc");
    BurnDialogs::setNextChoice(choice);
    MessageBoxes::queueAnswer(MsgAnswer::No);
    f.clickButton(button);
    const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1); // no question about Games/Big
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Файл Files.txt в папке диска прочитан не полностью")),
             qPrintable(shown[0].text));
    QCOMPARE(readBytes(f.disc + "/Files.txt"), bytes);
    QVERIFY(!QFileInfo::exists(f.disc + "/AutoRun.inf"));
    // A missing output and an empty one both count, since either means that no disc contents were
    // written.
    QVERIFY(!QFileInfo::exists(output) || QFileInfo(output).size() == 0);
    QVERIFY(QFileInfo::exists(f.disc + "/Games/Big/big.exe"));
    // These settings are static and cleanup() in this class does not touch them, so the answers
    // the row did not use are dropped here.
    ImageDialogs::reset();
    BurnDialogs::reset();
    disc::BurnDrives::clearScanAddresses();
}

QTEST_MAIN(TestWindowCatalogueFile)
#include "tst_window_catalogue_file.moc"
