// Page 2 and the used space: the target folder, the capacity, and Label4 on page 3.
#include "catalogue/catalogue.h"
#include "stoppedprocess.h"
#include "testsupport.h"
#include "ui/theme.h"
#include "wizard/page2target.h"
#include "wizard/page3programs.h"
#include "wizardfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <sys/stat.h>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

const QByteArray kPreparedCatalogue = "Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n"
                                      "Notes\r\n\tDocs\\readme.txt\r\n\tNo Serial\r\n";

// A folder prepared earlier: two programs of the catalogue, and what a killed Add left.
void makePreparedFolder(const QString &disc)
{
    makeFile(disc + "/Files.txt", kPreparedCatalogue);
    makeFile(disc + "/Games/Editor/editor.exe", "MZ editor");
    makeFile(disc + "/Docs/readme.txt", "a file straight in its category");
    makeFile(disc + "/Docs/Pictures/one.png", "the category is the program's");
    makeFile(disc + "/Games/Big/setup.bin", QByteArray(5000, 's'));
    makeFile(disc + "/games/editor/other.exe", "another letter case: the same program on the disc");
}

QColor labelColour(const TForm1 &form)
{
    return form.page3->Label4->palette().color(QPalette::WindowText);
}

} // namespace

class TestWindowTarget : public QObject {
    Q_OBJECT
private slots:
    void pageStartsInCreateMode();
    void modeSwitchKeepsTexts();
    void createModeChecks_data();
    void createModeChecks();
    void folderCreatedBeforeNegativeCapacity();
    void missingParentIsNoError();
    void browseModeChecks();
    void targetNameNotUtf8Refused();
    void capacityForms_data();
    void capacityForms();
    void existingFolderCountsAndRepeatedStepsAgree();
    void secondStepReplacesTarget();
    void typingLimitedToFourCharacters();
    void openShowsThePicker();
    void browseHasItsOwnBackground();
    void secondWindowOnTheSameFolderRefused();
    void reopeningReportsUnlistedFolders_data();
    void reopeningReportsUnlistedFolders();
    void reopeningRemovesLeftovers();
};

void TestWindowTarget::pageStartsInCreateMode()
{
    WizardFixture f;
    TForm1 &form = f.open();
    Page2Target &p = *form.page2;
    QVERIFY(p.Create->isChecked());
    QVERIFY(p.CrDir->isEnabled());
    QVERIFY(!p.BrDir->isEnabled());
    QVERIFY(!p.Open->isEnabled());
    QCOMPARE(p.Size->text(), QStringLiteral("0"));
    QCOMPARE(p.CrDir->palette().color(QPalette::Base), theme::windowColour());
    QCOMPARE(p.BrDir->palette().color(QPalette::Base), theme::scrollBarColour());
    QCOMPARE(p.CrDir->geometry(), QRect(16, 64, 385, 21));
    QCOMPARE(p.BrDir->geometry(), QRect(16, 141, 385, 21));
    QCOMPARE(p.Size->geometry(), QRect(16, 208, 41, 21));
    QCOMPARE(p.Open->geometry(), QRect(408, 140, 75, 22));
    QCOMPARE(p.Label1->text(), QStringLiteral("Введите размер CD-R или CD-RW диса (Мб)"));
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/0 Mb"));
    QVERIFY(form.page3->Label4->font().bold());
}

void TestWindowTarget::modeSwitchKeepsTexts()
{
    WizardFixture f;
    TForm1 &form = f.open();
    f.next();
    Page2Target &p = *form.page2;
    p.CrDir->setText("/a");
    QTest::mouseClick(p.Browse, Qt::LeftButton, {}, QPoint(5, p.Browse->height() / 2));
    QVERIFY(!p.CrDir->isEnabled());
    QVERIFY(p.BrDir->isEnabled());
    QVERIFY(p.Open->isEnabled());
    QCOMPARE(p.BrDir->palette().color(QPalette::Base), theme::windowColour());
    QCOMPARE(p.CrDir->palette().color(QPalette::Base), theme::scrollBarColour());
    p.BrDir->setText("/b");
    QTest::mouseClick(p.Create, Qt::LeftButton, {}, QPoint(5, p.Create->height() / 2));
    QVERIFY(p.CrDir->isEnabled());
    QVERIFY(!p.Open->isEnabled());
    QCOMPARE(p.CrDir->text(), QStringLiteral("/a"));
    QCOMPARE(p.BrDir->text(), QStringLiteral("/b"));
}

void TestWindowTarget::createModeChecks_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty") << "";
    QTest::newRow("relative") << "Disc";
    QTest::newRow("windows drive") << R"(D:\Disc)";
    QTest::newRow("network path") << R"(\\server\share\Disc)";
}

void TestWindowTarget::createModeChecks()
{
    QFETCH(QString, folder);
    WizardFixture f;
    TForm1 &form = f.open();
    f.next();
    form.page2->CrDir->setText(folder);
    form.page2->Size->setText("-5"); // the folder check comes first
    f.next();
    QCOMPARE(f.page(), 2);
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Неправильная директория!"));
    QCOMPARE(shown[0].caption, QStringLiteral("Error"));
    QCOMPARE(shown[0].buttons, MsgButtons::Ok);
    QVERIFY(!shown[0].beepBefore);
    QVERIFY(form.targetDir().isEmpty());
    QVERIFY(!QFileInfo::exists(QDir::current().filePath("Disc")));
}

void TestWindowTarget::folderCreatedBeforeNegativeCapacity()
{
    WizardFixture f;
    TForm1 &form = f.open();
    f.next();
    const QString disc = f.scratch("Disc");
    form.page2->CrDir->setText(disc);
    form.page2->Size->setText("-5");
    f.next();
    QCOMPARE(f.page(), 2);
    QVERIFY(QFileInfo(disc).isDir());
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Значение не может быть отрицательным!"));
    QVERIFY(!shown[0].beepBefore);
    QVERIFY(form.targetDir().isEmpty());
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/0 Mb"));
}

void TestWindowTarget::missingParentIsNoError()
{
    WizardFixture f;
    TForm1 &form = f.open();
    const QString disc = f.scratch("New/Disc");
    f.reachPage3(disc, "700");
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QVERIFY(!QFileInfo::exists(disc));
    QCOMPARE(form.targetDir(), disc);
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/700 Mb"));
}

void TestWindowTarget::browseModeChecks()
{
    WizardFixture f;
    TForm1 &form = f.open();
    f.next();
    form.page2->Browse->click();
    form.page2->Size->setText("700");
    f.next();
    QCOMPARE(f.page(), 2);
    auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Выберите директорию"));
    QVERIFY(shown[0].beepBefore);

    // Not tested for existence, and nothing is created.
    const QString typed = f.scratch("nowhere") + "/";
    form.page2->BrDir->setText(typed);
    f.next();
    QCOMPARE(f.page(), 3);
    QCOMPARE(form.targetDir(), typed);
    QVERIFY(!QFileInfo::exists(typed));
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/700 Mb"));
}

void TestWindowTarget::targetNameNotUtf8Refused()
{
    WizardFixture f;
    // A folder from an old archive, its name in Windows-1251 ("Диск"), as the picker shows it.
    const QByteArray raw = QFile::encodeName(f.scratch("")) + "/\xc4\xe8\xf1\xea";
    QVERIFY(::mkdir(raw.constData(), 0777) == 0);
    // QTemporaryDir cannot name it to remove it.
    const auto removed = qScopeGuard([&] { ::rmdir(raw.constData()); });
    TForm1 &form = f.open();
    f.next();
    form.page2->Browse->click();
    form.page2->Size->setText("700");
    form.page2->BrDir->setText(QFile::decodeName(raw));
    QVERIFY(form.page2->BrDir->text().contains(QChar::ReplacementCharacter));
    f.next();
    QCOMPARE(f.page(), 2);
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains("UTF-8"), qPrintable(shown[0].text));
    QVERIFY(form.targetDir().isEmpty());
}

void TestWindowTarget::capacityForms_data()
{
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("700") << "700" << true;
    QTest::newRow("space before") << " 700" << true;
    QTest::newRow("plus") << "+700" << true;
    QTest::newRow("leading zero") << "0700" << true;
    QTest::newRow("dollar hex") << "$2BC" << true;
    QTest::newRow("x hex") << "x2BC" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("minus zero") << "-0" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("space after") << "12 " << false;
}

void TestWindowTarget::capacityForms()
{
    QFETCH(QString, capacity);
    QFETCH(bool, accepted);
    WizardFixture f;
    TForm1 &form = f.open();
    f.next();
    form.page2->CrDir->setText(f.scratch("Disc"));
    form.page2->Size->setText(capacity);
    f.next();
    if (accepted) {
        QCOMPARE(f.page(), 3);
        QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/%1 Mb").arg(capacity));
        QVERIFY(MessageBoxes::takeShown().isEmpty());
    } else {
        QCOMPARE(f.page(), 2);
        const auto shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].errorDisplay);
        QCOMPARE(shown[0].text, QStringLiteral("'%1' is not a valid integer value.").arg(capacity));
    }
}

void TestWindowTarget::existingFolderCountsAndRepeatedStepsAgree()
{
    WizardFixture f;
    TForm1 &form = f.open();
    const QString disc = f.scratch("Disc");
    makeFile(disc + "/a.bin", 600'000);
    makeFile(disc + "/sub/.hidden", 600'000);
    f.reachPage3(disc, "700");
    QCOMPARE(form.usedMb(), 1);
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("1/700 Mb"));
    const QColor before = labelColour(form);
    for (int i = 0; i < 3; ++i) {
        f.back();
        f.next();
        QCOMPARE(form.page3->Label4->text(), QStringLiteral("1/700 Mb"));
    }
    QCOMPARE(labelColour(form), before); // entering page 3 never recolours
}

void TestWindowTarget::secondStepReplacesTarget()
{
    WizardFixture f;
    TForm1 &form = f.open();
    const QString big = f.scratch("Big");
    makeFile(big + "/a.bin", 3'000'000);
    f.reachPage3(big, "700");
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("3/700 Mb"));
    f.back();
    form.page2->Browse->click();
    form.page2->BrDir->setText(f.scratch("Small"));
    form.page2->Size->setText("650");
    f.next();
    QCOMPARE(form.targetDir(), f.scratch("Small"));
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/650 Mb"));
}

void TestWindowTarget::typingLimitedToFourCharacters()
{
    WizardFixture f;
    TForm1 &form = f.open();
    f.next();
    QLineEdit *size = form.page2->Size;
    size->clear();
    size->setFocus();
    QTest::keyClicks(size, "123456");
    QCOMPARE(size->text(), QStringLiteral("1234"));
    // A longer text put in by the program stays whole and can still be edited down.
    size->setText("1234567");
    QCOMPARE(size->text(), QStringLiteral("1234567"));
    size->end(false);
    QTest::keyClick(size, Qt::Key_Backspace);
    QCOMPARE(size->text(), QStringLiteral("123456"));
    QTest::keyClick(size, Qt::Key_9);
    QCOMPARE(size->text(), QStringLiteral("123456"));
}

void TestWindowTarget::openShowsThePicker()
{
    WizardFixture f;
    TForm1 &form = f.open();
    QWidget picker;
    form.setFolderPicker([&picker] { picker.show(); });
    f.next();
    form.page2->Browse->click();
    f.clickButton("Open");
    QVERIFY(picker.isVisible());
    QCOMPARE(f.page(), 2);
}

void TestWindowTarget::browseHasItsOwnBackground()
{
    WizardFixture f;
    TForm1 &form = f.open();
    f.next();
    const QImage browse = form.page2->Browse->grab().toImage();
    const QImage create = form.page2->Create->grab().toImage();
    // The top row, above the caption and the circle: only the background shows there.
    const QPoint blank(browse.width() / 2, 0);
    const QColor activeBorder(0xD4, 0xD0, 0xC8);
    QCOMPARE(browse.pixelColor(blank), activeBorder);
    QVERIFY(create.pixelColor(blank) != activeBorder);
}

void TestWindowTarget::secondWindowOnTheSameFolderRefused()
{
    WizardFixture f;
    TForm1 &form = f.open();
    const QString disc = f.scratch("Disc");
    QVERIFY(QDir().mkpath(disc));
    makeFile(disc + "/Files.txt", kPreparedCatalogue);
    {
        StoppedProcess other({"lock", disc});
        QVERIFY(other.stopped());
        f.next();
        form.page2->CrDir->setText(disc);
        form.page2->Size->setText("700");
        f.next();
        QCOMPARE(f.page(), 2);
        QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith(QStringLiteral("Папка «%1» уже открыта в другом окне Quenlo.").arg(disc)),
                 qPrintable(shown[0].text));
        // The picker's Open does not load it either.
        form.LoadPreparedFolder(disc + "/Files.txt");
        QCOMPARE(form.page3->catalogue->rowCount(), 0);
        shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("уже открыта в другом окне Quenlo")), qPrintable(shown[0].text));
    }
    // Once the other has gone, the folder is this window's, and no other process gets it.
    f.next();
    QCOMPARE(f.page(), 3);
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    StoppedProcess another({"lock", disc});
    QVERIFY(!another.stopped());
}

void TestWindowTarget::reopeningReportsUnlistedFolders_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("Yes deletes them") << MsgAnswer::Yes << true;
    QTest::newRow("No keeps them") << MsgAnswer::No << false;
    QTest::newRow("the close box keeps them") << MsgAnswer::Cancel << false;
}

void TestWindowTarget::reopeningReportsUnlistedFolders()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, removed);
    WizardFixture f;
    TForm1 &form = f.open();
    const QString disc = f.scratch("Disc");
    makePreparedFolder(disc);
    // Never listed, never entered: a link leading out, and one up by "..".
    makeFile(f.scratch("outside/Keep/mine.txt"), "the user's");
    QVERIFY(QFile::link(f.scratch("outside"), disc + "/Games/Out"));
    QVERIFY(QFile::link("..", disc + "/Games/Up"));

    MessageBoxes::queueAnswer(answer);
    form.LoadPreparedFolder(disc + "/Files.txt");
    QCOMPARE(form.page3->catalogue->rowCount(), 2);
    const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].buttons, MsgButtons::YesNo);
    QCOMPARE(shown[0].defaultAnswer, MsgAnswer::No); // Enter keeps them
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("На диске есть папки, которых нет в каталоге:\nGames/Big\n")),
             qPrintable(shown[0].text));
    QVERIFY2(!shown[0].text.contains("Out") && !shown[0].text.contains("Up") && !shown[0].text.contains("editor"),
             qPrintable(shown[0].text));

    QCOMPARE(QFileInfo::exists(disc + "/Games/Big"), !removed);
    for (const QString &kept :
         QStringList{"/Games/Editor/editor.exe", "/Docs/Pictures/one.png", "/games/editor/other.exe"})
        QVERIFY2(QFileInfo::exists(disc + kept), qPrintable(kept));
    QVERIFY(QFileInfo(disc + "/Games/Out").isSymLink());
    QCOMPARE(readBytes(f.scratch("outside/Keep/mine.txt")), QByteArray("the user's"));
}

void TestWindowTarget::reopeningRemovesLeftovers()
{
    WizardFixture f;
    TForm1 &form = f.open();
    const QString disc = f.scratch("Disc");
    makePreparedFolder(disc);
    QVERIFY(QDir(disc + "/Games/Big").removeRecursively());
    makeFile(disc + "/Games/Editor/.editor.exe.quenlo-0123456789abcdef.tmp", QByteArray(3000, 'x'));
    makeFile(disc + "/.Files.txt.quenlo-00000000000000aa.tmp", "x");
    makeFile(disc + "/.Files.txt.bak", "the user's");
    form.LoadPreparedFolder(disc + "/Files.txt");
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(QDir(disc + "/Games/Editor").entryList(QDir::Files | QDir::Hidden), QStringList{"editor.exe"});
    QCOMPARE(QDir(disc).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{".Files.txt.bak", "Files.txt"}));
}

QTEST_MAIN(TestWindowTarget)
#include "tst_window_target.moc"
