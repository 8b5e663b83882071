// The picker's drive selector on Windows: the drive letters as Explorer names them, each drive
// keeping a current folder of its own. Under wine, Z: is the host's root beside C:.
#include "base/appdir.h"
#include "ui/messagebox.h"
#include "picker/topendir.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quenlo;

class TestPickerDrives : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lettersWithTheirLabels();
    void eachDriveKeepsItsFolder();

private:
    QComboBox *drives() const { return m_picker->findChild<QComboBox *>("DriveComboBox1"); }
    QListWidget *list() const { return m_picker->findChild<QListWidget *>("DirectoryListBox1"); }
    QString disc(const QString &name) const { return QDir::toNativeSeparators(m_disc->filePath(name)); }
    int driveRow(const QString &root) const;

    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<QTemporaryDir> m_disc;
    QLineEdit m_brDir;
    QLineEdit m_size;
    std::unique_ptr<TOpenDir> m_picker;
};

int TestPickerDrives::driveRow(const QString &root) const
{
    for (int i = 0; i < drives()->count(); ++i)
        if (drives()->itemText(i).section(u' ', 0, 0) == root)
            return i;
    return -1;
}

void TestPickerDrives::init()
{
    MessageBoxes::setHeadless(true);
    m_appDir = std::make_unique<QTemporaryDir>();
    m_disc = std::make_unique<QTemporaryDir>();
    setAppDirForTesting(m_appDir->path());
    m_picker = std::make_unique<TOpenDir>(&m_brDir, &m_size, [](const QString &) {});
    QVERIFY(QDir().mkpath(m_disc->filePath("Games")));
    m_picker->setCurrentFolder(disc("Games"));
    m_picker->showPicker(); // the drives are read when the window is shown
}

void TestPickerDrives::cleanup()
{
    m_picker.reset();
    setAppDirForTesting(QString());
    MessageBoxes::reset();
}

void TestPickerDrives::lettersWithTheirLabels()
{
    static const QRegularExpression item(QStringLiteral(R"(^[A-Z]:\\(  \[.+\])?$)"));
    QVERIFY(drives()->count() >= 1);
    QStringList roots;
    for (int i = 0; i < drives()->count(); ++i) {
        QVERIFY2(item.match(drives()->itemText(i)).hasMatch(), qPrintable(drives()->itemText(i)));
        roots << drives()->itemText(i).left(3);
    }
    QStringList sorted = roots;
    sorted.sort();
    QCOMPARE(roots, sorted);
    // The folder's own drive is the one selected, whatever case its letter was typed in.
    const QString discDrive = disc("Games").left(3).toUpper();
    QCOMPARE(drives()->currentIndex(), driveRow(discDrive));
    m_picker->setCurrentFolder(disc("Games").replace(0, 1, disc("Games").at(0).toLower()));
    QCOMPARE(drives()->currentIndex(), driveRow(discDrive));
    QCOMPARE(list()->item(0)->text(), discDrive);
}

void TestPickerDrives::eachDriveKeepsItsFolder()
{
    const QString discDrive = disc("Games").left(3);
    QString other;
    for (int i = 0; i < drives()->count() && other.isEmpty(); ++i) {
        const QString root = drives()->itemText(i).left(3);
        if (root != discDrive && QDir(root).exists() && !QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
            other = root;
    }
    if (other.isEmpty())
        QSKIP("this machine has no second drive with folders on it");

    // Another drive opens at its root, with the root on top of the list.
    drives()->activated(driveRow(other));
    QCOMPARE(m_picker->currentFolder(), other);
    QCOMPARE(list()->item(0)->text(), other);
    QCOMPARE(drives()->currentIndex(), driveRow(other));
    // Into a folder there, by the list as a user does.
    QVERIFY(list()->count() > 1);
    const QString folderThere = other + list()->item(1)->text();
    list()->setCurrentRow(1);
    QTest::keyClick(list(), Qt::Key_Return);
    QCOMPARE(m_picker->currentFolder(), folderThere);

    // Back to the first drive: the folder it was left in, not its root; then the other again.
    drives()->activated(driveRow(discDrive));
    QCOMPARE(m_picker->currentFolder(), disc("Games"));
    drives()->activated(driveRow(other));
    QCOMPARE(m_picker->currentFolder(), folderThere);
    QCOMPARE(m_brDir.text(), QString()); // only Open hands a folder over
}

QTEST_MAIN(TestPickerDrives)
#include "tst_picker_drives_win.moc"
