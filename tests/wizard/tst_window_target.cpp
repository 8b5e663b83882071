// Page 2 and the used space: the target folder, the capacity, and Label4 on page 3.
#include "base/folderlock.h"
#include "catalogue/catalogue.h"
#include "testsupport.h"
#include "preparedfolder.h"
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

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// The target folder's lock taken on a thread of its own, as another window would hold it: on
// neither platform is a second holder in the same process let through (flock goes by open file,
// the named mutex by thread).
class LockHeldElsewhere {
public:
    // Returns only when the thread has tried to take the lock, so held() can be asked at once. The
    // lock object lives on the thread's stack, so it is taken and released by the same thread.
    explicit LockHeldElsewhere(const QString &folder)
        : m_thread([this, folder] {
            // Declared before the guard and so destroyed after it: the mutex is free again by the
            // time the folder is let go of.
            FolderLock lock;
            std::unique_lock guard(m_mutex);
            m_result = lock.take(folder);
            m_taken = true;
            // Wakes the constructor, which can go on only when the wait below lets go of the
            // mutex.
            m_changed.notify_all();
            // Keeps the lock alive until the destructor sets m_done. The condition is checked
            // before sleeping and at each wake-up, so neither an early nor a stray notification
            // matters.
            m_changed.wait(guard, [this] { return m_done; });
        })
    {
        std::unique_lock guard(m_mutex);
        // m_taken means that the attempt is over, not that it succeeded, so a refused lock does
        // not leave the constructor waiting for ever.
        m_changed.wait(guard, [this] { return m_taken; });
    }
    // When this returns the folder is free: join() waits until the thread has left its function
    // and released the lock.
    ~LockHeldElsewhere()
    {
        {
            // The mutex is held only for this block. The thread needs it to come out of its wait,
            // so joining with it still locked would hang.
            const std::lock_guard guard(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    // The thread works on this object through its address, so the object can be neither copied nor
    // assigned.
    LockHeldElsewhere(const LockHeldElsewhere &) = delete;
    LockHeldElsewhere &operator=(const LockHeldElsewhere &) = delete;

    // Read without the mutex: m_result is written once, before the constructor returns, and does
    // not change after that.
    bool held() const { return m_result == FolderLock::Result::Held; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Stands until take() has answered.
    FolderLock::Result m_result = FolderLock::Result::Failed;
    bool m_taken = false;
    bool m_done = false;
    std::thread m_thread; // last: started once the rest is there
};

QColor labelColour(const TForm1 &form)
{
    return form.page3->Label4->palette().color(QPalette::WindowText);
}

} // namespace

// The tests walk the form as a user would: f.next() goes from page 1 to page 2, page 2 is filled
// in, and the next f.next() checks it. A refused step stays on page 2 and shows a message; an
// accepted one sets targetDir() and writes used and total Mb to Label4 on page 3. reachPage3()
// makes the whole way in one call.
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
    void capacityForms_data();
    void capacityForms();
    void existingFolderCountsAndRepeatedStepsAgree();
    void secondStepReplacesTarget();
    void typingLimitedToFourCharacters();
    void openShowsThePicker();
    void browseHasItsOwnBackground();
    void folderHeldElsewhereRefused();
    void reopeningReportsUnlistedFolders_data();
    void reopeningReportsUnlistedFolders();
    void reopeningRemovesLeftovers();
    void targetWithoutCatalogueAsks_data();
    void targetWithoutCatalogueAsks();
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
    // The background follows the mode: the field in use has the window colour, the one out of use
    // the scroll bar colour.
    QCOMPARE(p.CrDir->palette().color(QPalette::Base), theme::windowColour());
    QCOMPARE(p.BrDir->palette().color(QPalette::Base), theme::scrollBarColour());
    QCOMPARE(p.CrDir->geometry(), QRect(16, 64, 385, 21));
    QCOMPARE(p.BrDir->geometry(), QRect(16, 141, 385, 21));
    QCOMPARE(p.Size->geometry(), QRect(16, 208, 41, 21));
    QCOMPARE(p.Open->geometry(), QRect(408, 140, 75, 22));
    QCOMPARE(p.Label1->text(), QStringLiteral("Введите размер CD-R или CD-RW диса (Мб)"));
    // Nothing is counted and no capacity is taken over before page 2 has been passed.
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
    // A real mouse click on the circle at the left edge. A radio button need not answer over its
    // whole width, so the middle could miss it.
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
    // Switching changes only which field is in use; both texts are still there after going to
    // Browse and back.
    QCOMPARE(p.CrDir->text(), QStringLiteral("/a"));
    QCOMPARE(p.BrDir->text(), QStringLiteral("/b"));
}

void TestWindowTarget::createModeChecks_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty") << "";
    // A relative name would be created below the working directory; the last check of the test
    // looks for it there.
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
    // One message only: the refused folder ends the step, so the negative capacity is never
    // reported.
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
    // The folder is created before the capacity is looked at and is not taken away again when the
    // step is refused.
    QVERIFY(QFileInfo(disc).isDir());
    const auto shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Значение не может быть отрицательным!"));
    QVERIFY(!shown[0].beepBefore);
    // Though the folder now exists, it has not become the target, and the label below still shows
    // the state at the start.
    QVERIFY(form.targetDir().isEmpty());
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/0 Mb"));
}

void TestWindowTarget::missingParentIsNoError()
{
    WizardFixture f;
    TForm1 &form = f.open();
    // New does not exist either, so Disc cannot be made in it. The step goes on without a message
    // and without making the parent.
    const QString disc = f.scratch("New/Disc");
    f.reachPage3(disc, "700");
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QVERIFY(!QFileInfo::exists(disc));
    QCOMPARE(form.targetDir(), QDir::toNativeSeparators(disc)); // as typed
    // A folder that is not there counts as empty.
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/700 Mb"));
}

void TestWindowTarget::browseModeChecks()
{
    WizardFixture f;
    TForm1 &form = f.open();
    f.next();
    // Browse mode with its field still empty, which is the one thing wrong here: the capacity is
    // valid.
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
    // The trailing slash is part of the test: targetDir() must give the text back with it.
    form.page2->BrDir->setText(typed);
    f.next();
    QCOMPARE(f.page(), 3);
    QCOMPARE(form.targetDir(), typed);
    QVERIFY(!QFileInfo::exists(typed));
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/700 Mb"));
}

void TestWindowTarget::capacityForms_data()
{
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("700") << "700" << true;
    QTest::newRow("space before") << " 700" << true;
    QTest::newRow("plus") << "+700" << true;
    QTest::newRow("leading zero") << "0700" << true;
    // Hexadecimal: 2 * 256 + 11 * 16 + 12 = 700. The next row is the same number with an x in
    // front.
    QTest::newRow("dollar hex") << "$2BC" << true;
    QTest::newRow("x hex") << "x2BC" << true;
    QTest::newRow("zero") << "0" << true;
    // The sign alone does not refuse it: the value is 0, which is not negative.
    QTest::newRow("minus zero") << "-0" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letters") << "abc" << false;
    // Spaces are allowed before the number but not after it.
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
        // The label repeats the capacity as it was typed, not the number read from it: $2BC gives
        // "0/$2BC Mb".
        QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/%1 Mb").arg(capacity));
        QVERIFY(MessageBoxes::takeShown().isEmpty());
    } else {
        QCOMPARE(f.page(), 2);
        const auto shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].errorDisplay);
        // The refused text is quoted unchanged, so an empty field gives a message beginning with
        // two quotes and the trailing space of "12 " is kept.
        QCOMPARE(shown[0].text, QStringLiteral("'%1' is not a valid integer value.").arg(capacity));
    }
}

void TestWindowTarget::existingFolderCountsAndRepeatedStepsAgree()
{
    WizardFixture f;
    TForm1 &form = f.open();
    const QString disc = f.scratch("Disc");
    // Two files of 600'000 bytes make 1'200'000, shown as 1. Either alone would give 0, so the 1
    // proves that subfolders and hidden files are counted and that the bytes are added up before
    // rounding down.
    makeFile(disc + "/a.bin", 600'000);
    makeFile(disc + "/sub/.hidden", 600'000);
    f.reachPage3(disc, "700");
    QCOMPARE(form.usedMb(), 1);
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("1/700 Mb"));
    const QColor before = labelColour(form);
    // The space is counted afresh at each step. Added to the old sum instead, it would be
    // 2'400'000 bytes after the first repeat and show 2.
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
    // Switches the mode, so that the target comes from BrDir; CrDir still holds the first folder.
    form.page2->Browse->click();
    form.page2->BrDir->setText(f.scratch("Small"));
    form.page2->Size->setText("650");
    f.next();
    QCOMPARE(form.targetDir(), f.scratch("Small"));
    // Small does not exist and counts as 0; neither the 3 Mb of the first folder nor its capacity
    // may remain.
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
    // Six keys are sent and the last two are dropped.
    QTest::keyClicks(size, "123456");
    QCOMPARE(size->text(), QStringLiteral("1234"));
    // A longer text put in by the program stays whole and can still be edited down.
    size->setText("1234567");
    // The limit holds for typing only. The maxLength of QLineEdit would cut this text to 1234 as
    // well, so it cannot stand in for the limit tested here.
    QCOMPARE(size->text(), QStringLiteral("1234567"));
    // Puts the cursor at the end, where Backspace takes the 7.
    size->end(false);
    QTest::keyClick(size, Qt::Key_Backspace);
    QCOMPARE(size->text(), QStringLiteral("123456"));
    QTest::keyClick(size, Qt::Key_9);
    // Six characters are still over the limit of four, so another digit is refused although one
    // has just been deleted.
    QCOMPARE(size->text(), QStringLiteral("123456"));
}

void TestWindowTarget::openShowsThePicker()
{
    WizardFixture f;
    TForm1 &form = f.open();
    QWidget picker;
    // The form keeps this callback, which refers to a local widget: it must not be called after
    // the test has ended.
    form.setFolderPicker([&picker] { picker.show(); });
    f.next();
    // Open is enabled in Browse mode only, so the mode has to be switched before the click.
    form.page2->Browse->click();
    f.clickButton("Open");
    QVERIFY(picker.isVisible());
    // Showing the picker does not turn the page.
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
    // Create has to differ, or the colour could simply be that of the whole page.
    QVERIFY(create.pixelColor(blank) != activeBorder);
}

void TestWindowTarget::folderHeldElsewhereRefused()
{
    WizardFixture f;
    TForm1 &form = f.open();
    // The message quotes the folder with native separators, so the text it is compared with needs
    // them too.
    const QString disc = QDir::toNativeSeparators(f.scratch("Disc"));
    QVERIFY(QDir().mkpath(disc));
    {
        LockHeldElsewhere other(disc);
        // Without this the step could pass or fail for another reason, and the refusal would not
        // be tested.
        QVERIFY(other.held());
        f.next();
        form.page2->CrDir->setText(disc);
        form.page2->Size->setText("700");
        f.next();
        QCOMPARE(f.page(), 2);
        const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith(QStringLiteral("Папка «%1» уже открыта в другом окне Quenlo.").arg(disc)),
                 qPrintable(shown[0].text));
        // The refused folder does not become the target, so a later step starts from nothing.
        QVERIFY(form.targetDir().isEmpty());
    }
    // Given up: the folder is this window's now, and no one else gets it.
    f.next();
    // Leaving the block above released the other lock, and the fields still hold their texts, so
    // the same step now passes.
    QCOMPARE(f.page(), 3);
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    // The other way round: after the accepted step the form keeps the lock, and another thread is
    // turned away.
    const LockHeldElsewhere another(disc);
    QVERIFY(!another.held());
}

void TestWindowTarget::reopeningReportsUnlistedFolders_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("Yes deletes them") << MsgAnswer::Yes << true;
    QTest::newRow("No keeps them") << MsgAnswer::No << false;
    // The close box answers Cancel, which has to count as No: only a plain Yes deletes.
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

    // The question comes up inside LoadPreparedFolder(), so its answer is queued first.
    MessageBoxes::queueAnswer(answer);
    form.LoadPreparedFolder(disc + "/Files.txt");
    QCOMPARE(form.page3->catalogue->rowCount(), 2);
    const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].buttons, MsgButtons::YesNo);
    QCOMPARE(shown[0].defaultAnswer, MsgAnswer::No); // Enter keeps them
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("На диске есть папки, которых нет в каталоге:\nGames/Big\n")),
             qPrintable(shown[0].text));
    // The search minds letter case, so it looks for games/editor, which differs from Games/Editor
    // in case only and must not be reported as unlisted.
    QVERIFY2(!shown[0].text.contains("editor"), qPrintable(shown[0].text));

    QCOMPARE(QFileInfo::exists(disc + "/Games/Big"), !removed);
    // trashed() may have no answer; then only the check above counts. Where it has one, Big must
    // have been moved to the trash and not simply erased.
    if (const auto trashed = f.trashed())
        QCOMPARE(*trashed, removed ? QStringList{"Big"} : QStringList{});
    // These stay whatever the answer, even after Yes: deleting Big must not touch its neighbours.
    for (const QString &kept :
         QStringList{"/Games/Editor/editor.exe", "/Docs/Pictures/one.png", "/games/editor/other.exe"})
        QVERIFY2(QFileInfo::exists(disc + kept), qPrintable(kept));
}

void TestWindowTarget::reopeningRemovesLeftovers()
{
    WizardFixture f;
    TForm1 &form = f.open();
    const QString disc = f.scratch("Disc");
    makePreparedFolder(disc);
    // Takes away the one unlisted folder, so that its question does not come up and the message
    // about the leftovers stands alone.
    QVERIFY(QDir(disc + "/Games/Big").removeRecursively());
    // Where letter case is not told apart, games/editor is this folder too.
    const QStringList programFiles = QDir(disc + "/Games/Editor").entryList(QDir::Files | QDir::Hidden);
    // The shape of a leftover: a dot, the name of the file being written, .quenlo-, sixteen
    // hexadecimal digits and .tmp.
    makeFile(disc + "/Games/Editor/.editor.exe.quenlo-0123456789abcdef.tmp", QByteArray(3000, 'x'));
    makeFile(disc + "/.Files.txt.quenlo-00000000000000aa.tmp", "x");
    // Hidden and named after the catalogue too, but without the .quenlo- part, so it must not be
    // taken for a leftover.
    makeFile(disc + "/.Files.txt.bak", "the user's");
    form.LoadPreparedFolder(disc + "/Files.txt");
    // The program's temporary says that a copy was cut short; the catalogue's is a save's.
    const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Копирование программы в папку «%1» было прервано: Quenlo закрылся, не "
                                           "закончив его. Недокопированные файлы удалены.")
                                .arg(disc));
    // The folder is listed with its hidden files, as the temporary begins with a dot and would
    // otherwise not be seen. The list has to be the one from before it was made.
    QCOMPARE(QDir(disc + "/Games/Editor").entryList(QDir::Files | QDir::Hidden), programFiles);
    QVERIFY(programFiles.contains("editor.exe"));
    // Of the three files beginning with a dot or named Files.txt, just the catalogue's temporary
    // is gone.
    QCOMPARE(QDir(disc).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{".Files.txt.bak", "Files.txt"}));
}

void TestWindowTarget::targetWithoutCatalogueAsks_data()
{
    QTest::addColumn<bool>("killedCopy"); // a temporary left below the program folder
    QTest::addColumn<bool>("catalogue");  // Files.txt there
    QTest::newRow("a first Add killed") << true << false;
    QTest::newRow("program folders, no catalogue") << false << false;
    QTest::newRow("a catalogue: asked when it was loaded") << false << true;
}

// A first Add that was killed leaves a program folder and no Files.txt: going on to page 3 with
// that folder says so, and asks about the folder as reopening a prepared one does.
void TestWindowTarget::targetWithoutCatalogueAsks()
{
    QFETCH(bool, killedCopy);
    QFETCH(bool, catalogue);
    WizardFixture f;
    TForm1 &form = f.open();
    const QString disc = f.scratch("Disc");
    // 2'000'000 bytes are 2 Mb, so the label tells later whether this file was still there when
    // the space was counted.
    makeFile(disc + "/Games/Big/setup.bin", 2'000'000);
    if (killedCopy)
        makeFile(disc + "/Games/Big/.data.bin.quenlo-0123456789abcdef.tmp", QByteArray(3000, 'x'));
    // The file is empty and does not list Games/Big. That it exists is enough for the question to
    // be left out.
    if (catalogue)
        makeFile(disc + "/Files.txt", "");
    f.next();
    form.page2->Browse->click();
    form.page2->BrDir->setText(disc);
    form.page2->Size->setText("700");
    // Answers are used in the order they are queued: first Ok for the warning about the broken
    // copy, then Yes for the question about the folders. Without a broken copy an Ok here would go
    // to the wrong box.
    if (killedCopy)
        MessageBoxes::queueAnswer(MsgAnswer::Ok);
    MessageBoxes::queueAnswer(MsgAnswer::Yes);
    f.next();
    QCOMPARE(f.page(), 3);
    QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    if (killedCopy) {
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown[0].kind, MsgKind::Warning);
        QVERIFY2(shown[0].text.startsWith(QStringLiteral("Копирование программы в папку «%1» было прервано").arg(disc)),
                 qPrintable(shown[0].text));
        // With the warning out of the list, the checks below are the same whether a copy was
        // killed or not.
        shown.removeFirst();
    }
    // The queued Yes finds no question here: nothing is shown, nothing is deleted, and the 2 Mb
    // are counted.
    if (catalogue) {
        QVERIFY(shown.isEmpty());
        QVERIFY(QFileInfo::exists(disc + "/Games/Big/setup.bin"));
        QCOMPARE(form.page3->Label4->text(), QStringLiteral("2/700 Mb"));
        return;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].buttons, MsgButtons::YesNo);
    // Only the first two lines are compared, the heading and the first folder; whatever text
    // follows them is left open.
    QCOMPARE(shown[0].text.section(u'\n', 0, 1),
             QStringLiteral("На диске есть папки, которых нет в каталоге:\nGames/Big"));
    if (const auto trashed = f.trashed())
        QCOMPARE(*trashed, QStringList{"Big"});
    // Big was the only folder in Games, so the emptied category goes with it.
    QVERIFY(!QFileInfo::exists(disc + "/Games"));
    // Counted after the question: what went is not counted.
    QCOMPARE(form.page3->Label4->text(), QStringLiteral("0/700 Mb"));
}

QTEST_MAIN(TestWindowTarget)
#include "tst_window_target.moc"
