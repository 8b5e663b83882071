// Page 5 on Windows: the disc image, and the burn through Windows' Disc Image Burner, played by
// a stand-in isoburn.exe in the prefix's system folder that records how it was started.
#include "ui/messagebox.h"
#include "progress/window/operationrunner.h"
#include "testsupport.h"
#include "wizard/imagedialogs.h"
#include "wizard/page5finish.h"
#include "wizardfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <windows.h>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

QString systemBurner()
{
    wchar_t system[MAX_PATH] = {};
    // The returned length leaves out the closing null, so it is exactly the number of characters
    // to convert.
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    return QString::fromWCharArray(system, int(n)) + QStringLiteral("\\isoburn.exe");
}

// The stand-in is put where Windows keeps isoburn.exe, or taken away.
bool provideBurner(bool present)
{
    const std::wstring burner = systemBurner().toStdWString();
    // A burner that is already absent counts as removed, so this may be called in any state.
    if (!present)
        return DeleteFileW(burner.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    // FALSE lets the copy replace a file left there by an earlier run.
    return CopyFileW(QString::fromUtf8(QUENLO_ISOBURN_STANDIN).toStdWString().c_str(), burner.c_str(), FALSE);
}

// What a reader of the image finds first: the descriptors, and the Joliet label.
void verifyImage(const QString &path, const QString &label)
{
    QFile image(path);
    // A failed check returns from this helper only. The test is still marked as failed, but its
    // caller carries on.
    QVERIFY2(image.open(QIODevice::ReadOnly), qPrintable(path));
    QVERIFY(image.size() > 20 * 2048 && image.size() % 2048 == 0);
    // ISO 9660 keeps the first 16 sectors of 2048 bytes free, so the descriptors start at byte
    // 32768. The two reads take sectors 16 and 17 in turn.
    QVERIFY(image.seek(16 * 2048));
    const QByteArray primary = image.read(2048);
    const QByteArray joliet = image.read(2048);
    // The literal is split because C, D, 0 and 1 are all hex digits and would be taken into the \x
    // escape.
    QCOMPARE(primary.mid(0, 6), QByteArray("\x01"
                                           "CD001",
                                           6));
    QCOMPARE(joliet.mid(0, 6), QByteArray("\x02"
                                          "CD001",
                                          6));
    // This escape sequence marks the second descriptor as Joliet with UCS-2 names.
    QCOMPARE(joliet.mid(88, 3), QByteArray("%/E"));
    QString stored;
    // The label is 16 big-endian characters from byte 40, so the bytes 04 1C give U+041C, "М".
    // "Мой диск" fills eight of them, and trimmed() drops the padding.
    for (int i = 0; i < 16; ++i)
        stored += QChar(char16_t(uchar(joliet[40 + 2 * i]) << 8 | uchar(joliet[41 + 2 * i])));
    QCOMPARE(stored.trimmed(), label);
}

} // namespace

class TestWindowFinishWin : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function, also after one that failed halfway.
    void cleanup()
    {
        ImageDialogs::reset();
        provideBurner(false);
        qunsetenv("QUENLO_ISOBURN_LOG");
        qunsetenv("QUENLO_ISOBURN_COPY");
    }
    void discButtonsBesideTheFolder();
    void imageWritten();
    void burnHandsTheImageToWindows();
    void burnWithoutTheBurnerSaysSoAtOnce();
};

void TestWindowFinishWin::discButtonsBesideTheFolder()
{
    Page5Fixture f;
    const Page5Finish &page = *f.form().page5;
    QStringList buttons;
    for (const QPushButton *button : page.findChildren<QPushButton *>())
        if (button->isVisible())
            buttons << button->objectName();
    // Sorted by name, so the order in which the buttons were created does not matter.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Burn", "Folder", "Image"}));
    QCOMPARE(page.Image->text(), QStringLiteral("Образ диска…"));
    QCOMPARE(page.Burn->text(), QStringLiteral("Записать диск…"));
    // Strictly greater edges mean that the buttons stand in the order Folder, Image, Burn and do
    // not overlap.
    QVERIFY(page.Image->geometry().left() > page.Folder->geometry().right());
    QVERIFY(page.Burn->geometry().left() > page.Image->geometry().right());
}

void TestWindowFinishWin::imageWritten()
{
    Page5Fixture f;
    const QString output = f.scratch("Disc.iso");
    ImageDialogs::setNextFile(output);
    ImageDialogs::setNextLabel(QStringLiteral("Мой диск"));
    f.clickButton("Image");
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].kind == MsgKind::Information && shown[0].text.contains(output), qPrintable(shown[0].text));
    verifyImage(output, QStringLiteral("Мой диск"));
}

// Windows' burner gets the image written into the temporary folder, by its full path, and picks
// the drive itself; the image goes once it is closed.
void TestWindowFinishWin::burnHandsTheImageToWindows()
{
    QVERIFY(provideBurner(true));
    Page5Fixture f;
    const QString log = QDir::toNativeSeparators(f.scratch("command.txt"));
    const QString copy = QDir::toNativeSeparators(f.scratch("burnt.iso"));
    // Set before the click, because a child process receives its environment when it starts.
    qputenv("QUENLO_ISOBURN_LOG", log.toUtf8());
    qputenv("QUENLO_ISOBURN_COPY", copy.toUtf8());
    ImageDialogs::setNextLabel(QStringLiteral("Сборник"));
    f.clickButton("Burn");

    QCOMPARE(MessageBoxes::takeShown().size(), 0);
    const QString image = QDir::toNativeSeparators(QDir::tempPath() + "/Quenlo/disc.iso");
    // Both paths are in quotes, so spaces in them do no harm, and no drive is passed.
    QCOMPARE(QString::fromUtf8(readBytes(log)), u'"' + systemBurner() + "\" \"" + image + u'"');
    verifyImage(copy, QStringLiteral("Сборник"));
    QVERIFY(!QFile::exists(image));
    QVERIFY(f.targetFiles().contains("Files.txt")); // the folder as Finish leaves it
}

void TestWindowFinishWin::burnWithoutTheBurnerSaysSoAtOnce()
{
    QVERIFY(provideBurner(false));
    Page5Fixture f;
    // The tooltip names the missing program before anything is clicked.
    QVERIFY2(f.form().page5->Burn->toolTip().contains("isoburn.exe"), qPrintable(f.form().page5->Burn->toolTip()));
    // A label is ready, so only the missing burner can stop the burn.
    ImageDialogs::setNextLabel(QStringLiteral("Сборник"));
    f.clickButton("Burn");
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].kind == MsgKind::Error && shown[0].text.contains("isoburn.exe"), qPrintable(shown[0].text));
    QVERIFY(!f.targetFiles().contains("Files.txt")); // nothing done before it
    QVERIFY(!QFile::exists(QDir::tempPath() + "/Quenlo/disc.iso"));
}

QTEST_MAIN(TestWindowFinishWin)
#include "tst_window_finish_win.moc"
