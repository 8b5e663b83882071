// The picker window driven through its real controls, offscreen.
#include "base/appdir.h"
#include "base/error.h"
#include "ui/messagebox.h"
#include "picker/topendir.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// Stands in for the main window: its two fields and its catalogue's load.
struct MainWindowFake {
    // Both fields start with text the picker would not write in these tests, so an untouched field
    // can be told from one that was set, even one set to an empty string.
    QLineEdit brDir{QStringLiteral("old folder")};
    QLineEdit size{QStringLiteral("old")};
    QStringList loadedFrom;
    QString loadError; // raised by the load when set

    // The returned function holds a pointer to this object, so the fake has to outlive the picker
    // that keeps the function.
    TOpenDir::LoadCatalogue loader()
    {
        return [this](const QString &path) {
            // Recorded before the throw, so a load that fails is counted too.
            loadedFrom.append(path);
            if (!loadError.isEmpty())
                throw RuntimeError(loadError);
        };
    }
};

} // namespace

// Each test gets a new picker, already set to an empty scratch folder. The controls are found by
// object name, as the picker offers no access to them, so renaming a control breaks these tests.
class TestPickerWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowFrame();
    void controls_data();
    void controls();
    void startsAtWorkingFolder();
    void controlsMadeWhenFirstShown();
    void longNamesAreNotCut();

    void open_data();
    void open();
    void loadErrorKeepsRestoredSize();
    void openAtTheRoot();
    void openWithBrDirDisabled();
    void highlightingDoesNotOpen();
    void openingAnEntry_data();
    void openingAnEntry();
    void keys_data();
    void keys();
    void hiddenAndShownAgain();
    void driveSelectorFollowsFolder();

private:
    QListWidget *list() const { return m_picker->findChild<QListWidget *>("DirectoryListBox1"); }
    QPushButton *button(const char *name) const { return m_picker->findChild<QPushButton *>(name); }
    int rowOf(const QString &name) const;
    // The file the capacity is restored from. It lies in the application folder, which init()
    // points at a scratch one.
    QString sizeFile() const { return m_appDir->filePath("Size"); }
    // The scratch disc folder, or a path in it, as the picker writes it ("C:\...\Disc" on Windows).
    QString disc(const QString &name = QString()) const
    {
        return QDir::toNativeSeparators(name.isEmpty() ? m_disc->path() : m_disc->filePath(name));
    }
    // The root of the file system that holds it: "/", or its drive as "C:\".
    static QString root() { return QDir::toNativeSeparators(QDir::rootPath()); }

    // The picker is declared last and so destroyed first, while the fields it points to still
    // exist.
    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<QTemporaryDir> m_disc;
    std::unique_ptr<MainWindowFake> m_main;
    std::unique_ptr<TOpenDir> m_picker;
};

int TestPickerWindow::rowOf(const QString &name) const
{
    // A folder on the way down may have the same name as a sub-folder. The sub-folders come after
    // the way, so the last match is the deepest one; -1 means that the name is not listed.
    const auto items = list()->findItems(name, Qt::MatchExactly);
    return items.isEmpty() ? -1 : list()->row(items.last());
}

void TestPickerWindow::init()
{
    MessageBoxes::setHeadless(true);
    MessageBoxes::reset();
    m_appDir = std::make_unique<QTemporaryDir>();
    m_disc = std::make_unique<QTemporaryDir>();
    setAppDirForTesting(m_appDir->path());
    // The default for the tests: a successful Open puts "700" in the size field, without the line
    // end.
    writeBytes(sizeFile(), "700\r\n");
    m_main = std::make_unique<MainWindowFake>();
    m_picker = std::make_unique<TOpenDir>(&m_main->brDir, &m_main->size, m_main->loader());
    m_picker->setCurrentFolder(m_disc->path());
}

void TestPickerWindow::cleanup()
{
    // The picker goes before the fake, because it holds pointers to the fake's fields and a loader
    // bound to it.
    m_picker.reset();
    m_main.reset();
    setAppDirForTesting(QString());
    MessageBoxes::reset();
}

void TestPickerWindow::windowFrame()
{
    QVERIFY(m_picker->isHidden());
    QCOMPARE(m_picker->windowTitle(), QStringLiteral("Открыть"));
    QCOMPARE(m_picker->size(), QSize(274, 333));
    // Equal limits mean that the user cannot resize the window, which the fixed control positions
    // rely on.
    QCOMPARE(m_picker->minimumSize(), m_picker->maximumSize());
    QCOMPARE(m_picker->pos(), QPoint(296, 114));
    const Qt::WindowFlags flags = m_picker->windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // With this flag Qt adds no title bar buttons of its own accord, so only those asked for
    // appear.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
    QCOMPARE(m_picker->windowModality(), Qt::NonModal);
    // pixelSize() is -1 for a font set in points, so this also checks that the size is given in
    // pixels.
    QCOMPARE(m_picker->font().pixelSize(), 11);
}

void TestPickerWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    // The list ends at y = 32 + 265 = 297, above the buttons at 304, which end at 329 in a window
    // 333 high. The text column is compared for push buttons only.
    QTest::newRow("list") << "DirectoryListBox1" << QRect(0, 32, 273, 265) << "";
    QTest::newRow("drives") << "DriveComboBox1" << QRect(0, 0, 273, 19) << "";
    QTest::newRow("Open") << "Open" << QRect(48, 304, 75, 25) << "Открыть";
    QTest::newRow("Cancel") << "Cancel" << QRect(144, 304, 75, 25) << "Закрыть";
}

void TestPickerWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    auto *control = m_picker->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    if (auto *push = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(push->text(), text);
        // An autoDefault button clicks itself on Enter, which keys() expects not to happen.
        QVERIFY(!push->isDefault() && !push->autoDefault());
        // The caption must leave more than 8 pixels spare: in a button 75 wide it has to be
        // narrower than 67.
        QVERIFY(push->fontMetrics().horizontalAdvance(text) + 8 < geometry.width());
    }
    if (auto *listBox = qobject_cast<QListWidget *>(control)) {
        m_picker->show();
        QVERIFY(listBox->count() > 1);
        QCOMPARE(listBox->visualItemRect(listBox->item(0)).height(), 16);
    }
}

void TestPickerWindow::startsAtWorkingFolder()
{
    const QString saved = QDir::currentPath();
    // The constructor is what reads the working folder, so it is changed first. A new picker is
    // needed, since init() has already given m_picker another folder.
    QVERIFY(QDir::setCurrent(m_disc->path()));
    TOpenDir picker(&m_main->brDir, &m_main->size, m_main->loader());
    // Put back before the checks, since a failing check returns at once and would leave the later
    // tests in a scratch folder.
    QDir::setCurrent(saved);
    QCOMPARE(picker.currentFolder(), disc());
    QVERIFY(picker.isHidden());
}

void TestPickerWindow::controlsMadeWhenFirstShown()
{
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_disc->path()));
    TOpenDir picker(&m_main->brDir, &m_main->size, m_main->loader());
    QDir::setCurrent(saved);
    // m_picker would not do here: init() has set its folder, and after that its controls can be
    // found even while it is hidden.
    QVERIFY(!picker.findChild<QListWidget *>());
    picker.showPicker();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    auto *listBox = picker.findChild<QListWidget *>("DirectoryListBox1");
    QVERIFY(listBox && listBox->isVisible());
    QVERIFY(listBox->count() > 1);
    // The entry's text is only the folder's own name; the full path is in the tooltip.
    QCOMPARE(listBox->currentItem()->toolTip(), disc());
    for (const char *name : {"Open", "Cancel"})
        QVERIFY2(picker.findChild<QPushButton *>(name)->isVisible(), name);
    QVERIFY(picker.findChild<QComboBox *>("DriveComboBox1")->isVisible());
}

void TestPickerWindow::longNamesAreNotCut()
{
    // Far wider than the list's 273 pixels, so it must either be cut or make the list scroll.
    const QString name = QStringLiteral("Очень длинное имя папки с программами, играми и всем прочим");
    QVERIFY(QDir().mkpath(m_disc->filePath(name + "/Games")));
    m_picker->setCurrentFolder(disc(name));
    m_picker->showPicker();
    QVERIFY(QTest::qWaitForWindowExposed(m_picker.get()));
    QCoreApplication::processEvents(); // the list lays its entries out late
    QListWidget *listBox = list();
    const int row = rowOf(name);
    // Row 0 is the root and -1 means not found, so a folder below the root has to be above 0.
    QVERIFY(row > 0);
    QCOMPARE(listBox->textElideMode(), Qt::ElideNone);
    // The entry is as wide as its text, and the list scrolls sideways to show it all.
    QVERIFY(listBox->visualItemRect(listBox->item(row)).width() > listBox->fontMetrics().horizontalAdvance(name));
    // A maximum of 0 would mean that there is nothing to scroll to.
    QVERIFY(listBox->horizontalScrollBar()->maximum() > 0);
}

void TestPickerWindow::open_data()
{
    QTest::addColumn<QString>("filesTxt"); // "", "file", "empty" or "folder"
    QTest::addColumn<QByteArray>("sizeBytes");
    QTest::addColumn<bool>("sizeExists");
    QTest::addColumn<QString>("size"); // the field afterwards
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("error"); // shown by the error display

    // Without a catalogue the Size file is left alone: it holds 700, yet the field keeps "old".
    QTest::newRow("no catalogue") << "" << QByteArray("700\r\n") << true << "old" << false << "";
    QTest::newRow("catalogue, Size 700") << "file" << QByteArray("700\r\n") << true << "700" << true << "";
    // The capacity is read before the catalogue is loaded, so a missing Size file gives the error
    // and the load is not reached.
    QTest::newRow("catalogue, no Size") << "file" << QByteArray() << false << "old" << false << "File not found.";
    QTest::newRow("folder named Files.txt") << "folder" << QByteArray("700\r\n") << true << "old" << false << "";
    QTest::newRow("catalogue of 0 bytes") << "empty" << QByteArray("650") << true << "650" << true << "";
    // Only the first line counts, and it is kept whole: "12345 MB" goes into the field, the "x"
    // after the line end does not.
    QTest::newRow("capacity longer than four")
        << "file" << QByteArray("12345 MB\r\nx") << true << "12345 MB" << true << "";
    // Here the file exists with no bytes in it, so the field is emptied and the load goes ahead.
    // The row without a Size file has the same bytes but sizeExists false.
    QTest::newRow("empty Size") << "file" << QByteArray() << true << "" << true << "";
    // sizeExists is false so that no file is written; the test makes a folder of that name
    // instead, which it recognises by this row's tag.
    QTest::newRow("Size is a folder") << "file" << QByteArray() << false << "old" << false << "File access denied.";
}

void TestPickerWindow::open()
{
    QFETCH(QString, filesTxt);
    QFETCH(QByteArray, sizeBytes);
    QFETCH(bool, sizeExists);
    QFETCH(QString, size);
    QFETCH(bool, loads);
    QFETCH(QString, error);

    const QString catalogue = disc("Files.txt");
    if (filesTxt == "file")
        writeBytes(catalogue, "A\r\n\tB\r\n");
    else if (filesTxt == "empty")
        writeBytes(catalogue, "");
    else if (filesTxt == "folder")
        QVERIFY(QDir(m_disc->path()).mkdir("Files.txt"));
    // init() has written a Size file, which must go so that the row alone decides what is there.
    // It would also stand in the way of the folder made below.
    QFile::remove(sizeFile());
    if (sizeExists)
        writeBytes(sizeFile(), sizeBytes);
    if (QString(QTest::currentDataTag()) == "Size is a folder")
        QVERIFY(QDir().mkdir(sizeFile()));

    m_picker->showPicker();
    QVERIFY(m_picker->isVisible());
    button("Open")->click();

    // Holds for every row: the window is hidden and the folder handed over even when an error is
    // shown.
    QVERIFY(m_picker->isHidden());
    QCOMPARE(m_main->brDir.text(), disc());
    QCOMPARE(m_main->size.text(), size);
    QCOMPARE(m_main->loadedFrom, loads ? QStringList{catalogue} : QStringList());
    const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    if (error.isEmpty()) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().errorDisplay);
        QCOMPARE(shown.first().text, error);
    }
    QCOMPARE(m_picker->currentFolder(), disc());
}

void TestPickerWindow::loadErrorKeepsRestoredSize()
{
    // The fake does not read the file, which only has to exist for the load to be called; the
    // error comes from loadError.
    writeBytes(m_disc->filePath("Files.txt"), "A\r\n\t\tB\r\n");
    m_main->loadError = QStringLiteral("Invalid level (2) for item \"B\"");
    m_picker->showPicker();
    button("Open")->click();

    QVERIFY(m_picker->isHidden());
    QCOMPARE(m_main->brDir.text(), disc());
    // The capacity is restored before the load, and a failed load does not undo it.
    QCOMPARE(m_main->size.text(), QStringLiteral("700"));
    QCOMPARE(m_main->loadedFrom.size(), 1);
    const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().errorDisplay);
    // Ends with a quote, below "." in the code table: no full stop is added.
    QCOMPARE(shown.first().text, QStringLiteral("Invalid level (2) for item \"B\""));
}

void TestPickerWindow::openAtTheRoot()
{
    m_picker->setCurrentFolder(root());
    QCOMPARE(list()->currentRow(), 0);
    // The window has not been shown in this test; click() works on a hidden button as well.
    button("Open")->click();
    QCOMPARE(m_main->brDir.text(), root());
    // The catalogue is looked for in the root itself; this machine's root may or may not hold one.
    const QString catalogue = root() + QStringLiteral("Files.txt");
    // isFile() is false for a folder of that name, which matches the rule that a folder is no
    // catalogue.
    const bool rootHasCatalogue = QFileInfo(catalogue).isFile();
    QCOMPARE(m_main->loadedFrom, rootHasCatalogue ? QStringList{catalogue} : QStringList());
}

void TestPickerWindow::openWithBrDirDisabled()
{
    writeBytes(m_disc->filePath("Files.txt"), "A\r\n");
    // Disabling a line edit stops the user's typing, not setText(), so the folder must still
    // arrive.
    m_main->brDir.setEnabled(false);
    button("Open")->click();
    QCOMPARE(m_main->brDir.text(), disc());
    QCOMPARE(m_main->size.text(), QStringLiteral("700"));
    QCOMPARE(m_main->loadedFrom.size(), 1);
}

void TestPickerWindow::highlightingDoesNotOpen()
{
    QVERIFY(QDir(m_disc->path()).mkdir("Prepared"));
    // A catalogue in the highlighted folder makes a mistake visible: if Open took that folder, the
    // load would be recorded and the size would become "700".
    writeBytes(m_disc->filePath("Prepared/Files.txt"), "A\r\n");
    m_picker->setCurrentFolder(m_disc->path());
    m_picker->showPicker();

    const int row = rowOf("Prepared");
    QVERIFY(row > 0);
    // The click goes to the viewport because an item view takes its mouse events there, and
    // visualItemRect() is in the viewport's coordinates.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(row)).center());
    QCOMPARE(list()->currentRow(), row);
    // Up and then Down ends on the same row, so moving the highlight by keys is covered as well as
    // by mouse.
    QTest::keyClick(list(), Qt::Key_Up);
    QTest::keyClick(list(), Qt::Key_Down);
    QCOMPARE(list()->currentRow(), row);
    QCOMPARE(m_picker->currentFolder(), disc());

    button("Open")->click();
    QCOMPARE(m_main->brDir.text(), disc());
    QVERIFY(m_main->loadedFrom.isEmpty());
    QCOMPARE(m_main->size.text(), QStringLiteral("old"));
}

void TestPickerWindow::openingAnEntry_data()
{
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("double-click") << true;
    QTest::newRow("Enter") << false;
}

void TestPickerWindow::openingAnEntry()
{
    QFETCH(bool, byDoubleClick);
    QVERIFY(QDir().mkpath(m_disc->filePath("Games/Editor")));
    m_picker->setCurrentFolder(m_disc->path());
    m_picker->showPicker();

    auto openRow = [&](int row) {
        QVERIFY(row >= 0);
        if (byDoubleClick) {
            // A real double-click: a click, then the double-click event.
            const QPoint at = list()->visualItemRect(list()->item(row)).center();
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        } else {
            // Selecting a row from code does not open it; the Return key does.
            list()->setCurrentRow(row);
            QTest::keyClick(list(), Qt::Key_Return);
        }
    };

    openRow(rowOf("Games"));
    QCOMPARE(m_picker->currentFolder(), disc("Games"));
    QCOMPARE(list()->currentItem()->text(), QStringLiteral("Games"));
    // Editor is the only sub-folder of Games, so it is the last row.
    QCOMPARE(list()->item(list()->count() - 1)->text(), QStringLiteral("Editor"));

    openRow(0); // the root, at the top of the list
    QCOMPARE(m_picker->currentFolder(), root());
    QVERIFY(m_picker->isVisible());
    // Walking through folders writes nothing to the main window; that is left to the Open button.
    QCOMPARE(m_main->brDir.text(), QStringLiteral("old folder"));
}

void TestPickerWindow::keys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("hides");
    // Of the four controls only the list hides the window on Escape.
    QTest::newRow("Escape in the list") << "DirectoryListBox1" << int(Qt::Key_Escape) << true;
    QTest::newRow("Escape in the drive selector") << "DriveComboBox1" << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape on Open") << "Open" << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape on Cancel") << "Cancel" << int(Qt::Key_Escape) << false;
    // Enter on a focused button must not press it: for Open that would fill the fields, for Cancel
    // it would hide the window.
    QTest::newRow("Enter on Open") << "Open" << int(Qt::Key_Return) << false;
    QTest::newRow("Enter on Cancel") << "Cancel" << int(Qt::Key_Return) << false;
}

void TestPickerWindow::keys()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(bool, hides);
    // With a catalogue in place, an unwanted Open would show up in the size field and the recorded
    // loads too, not only in the folder field.
    writeBytes(m_disc->filePath("Files.txt"), "A\r\n");
    m_picker->showPicker();
    auto *widget = m_picker->findChild<QWidget *>(control);
    QVERIFY(widget);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key));

    QCOMPARE(m_picker->isHidden(), hides);
    QCOMPARE(m_main->brDir.text(), QStringLiteral("old folder"));
    QCOMPARE(m_main->size.text(), QStringLiteral("old"));
    QVERIFY(m_main->loadedFrom.isEmpty());
    QCOMPARE(m_picker->currentFolder(), disc());
}

void TestPickerWindow::hiddenAndShownAgain()
{
    QVERIFY(QDir(m_disc->path()).mkdir("Games"));
    m_picker->showPicker();
    // The window is hidden in three ways in turn: by Escape, by Cancel and by the close box. After
    // each the same picker must show again with its folder kept.
    QTest::keyClick(list(), Qt::Key_Escape);
    QVERIFY(m_picker->isHidden());

    QVERIFY(QDir(m_disc->path()).mkdir("Tools")); // made while hidden
    m_picker->showPicker();
    QCOMPARE(m_picker->currentFolder(), disc());
    // Had the list not been read again, Tools would give -1, which cannot be above the row of
    // Games.
    QVERIFY(rowOf("Tools") > rowOf("Games"));

    button("Cancel")->click();
    QVERIFY(m_picker->isHidden());
    m_picker->showPicker();
    // close() returns true when the window accepts it. The picker must survive this, as it is
    // shown again below.
    QVERIFY(m_picker->close()); // the close box
    QVERIFY(m_picker->isHidden());
    m_picker->showPicker();
    QVERIFY(m_picker->isVisible());
    QCOMPARE(m_picker->currentFolder(), disc());
    QCOMPARE(list()->currentItem()->text(), QDir(m_disc->path()).dirName());
    QCOMPARE(m_main->brDir.text(), QStringLiteral("old folder"));
    QCOMPARE(m_main->size.text(), QStringLiteral("old"));
    QVERIFY(m_main->loadedFrom.isEmpty());
}

void TestPickerWindow::driveSelectorFollowsFolder()
{
    auto *drives = m_picker->findChild<QComboBox *>("DriveComboBox1");
    m_picker->showPicker(); // the volumes are read when the window is shown
    // A second list of the mounted volumes, read independently of the picker's own, gives the
    // expected rows; a volume's index in it is also its row in the selector.
    picker::DriveList volumes;
    volumes.setVolumes(picker::DriveList::mountedVolumes());
    QCOMPARE(drives->count(), volumes.volumes().size());
    const int rootVolume = volumes.volumeOf(root());
    QCOMPARE(volumes.volumes().at(rootVolume).root, root());
    QCOMPARE(drives->itemText(rootVolume).section(u' ', 0, 0), root());

    m_picker->setCurrentFolder(root());
    QCOMPARE(drives->currentIndex(), rootVolume);

    QVERIFY(QDir(m_disc->path()).mkdir("Games"));
    // May be the same volume as the root's or another one, depending on where the machine keeps
    // its temporary files; the checks hold in both cases.
    const int discVolume = volumes.volumeOf(disc());
    m_picker->setCurrentFolder(disc("Games"));
    QCOMPARE(drives->currentIndex(), discVolume);

    // Choosing the volume the list is on keeps the folder it was left in, not its mount point.
    m_picker->showPicker();
    // Emits the signal a user's choice gives. setCurrentIndex() would not do: it does not emit
    // activated(), and this row is already the current one.
    drives->activated(discVolume);
    QCOMPARE(m_picker->currentFolder(), disc("Games"));
    QCOMPARE(list()->currentItem()->text(), QStringLiteral("Games"));
}

QTEST_MAIN(TestPickerWindow)
#include "tst_picker_window.moc"
