// The whole road on target folders where a new name cannot be taken with RENAME_NOREPLACE or a
// hard link: FUSE exFAT and FAT as Debian mounts them, and the same calls made to fail here.
// Add, Delete, Finish, an image of the folder, and reopening it must all work there.
#include "base/landing.h"
#include "catalogue/catalogue.h"
#include "catalogue/view/catalogueview.h"
#include "disc/discimage.h"
#include "disc/imagefile.h"
#include "progress/progress.h"
#include "shelltree.h"
#include "testsupport.h"
#include "wizard/page2target.h"
#include "wizard/page3programs.h"
#include "wizardfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace quenlo;
using namespace quenlo::testing;

// Lets the test table carry the faults as a column; the macro has to stand outside all namespaces,
// with the full type known.
Q_DECLARE_METATYPE(tempfile::LandingFaults)

namespace {

// A FUSE file system on an image file, mounted for the test and unmounted when it goes.
class FuseMount {
public:
    // Undoes mount() in reverse: the loop device is in use while the file system is mounted, so it
    // is given back last. run() returns an empty string on success, so umount is tried when
    // fusermount fails. A loop device taken before a mount that then failed is still detached.
    ~FuseMount()
    {
        if (m_mounted && !run({"fusermount", "-u", m_point}).isEmpty())
            run({"umount", m_point});
        if (!m_loop.isEmpty())
            run({"losetup", "-d", m_loop});
    }

    // Empty, or why it cannot be mounted here.
    QString mount(const QString &kind, const QString &scratch)
    {
        const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fuse < 0)
            return QStringLiteral("/dev/fuse cannot be opened (%1)").arg(qt_error_string(errno));
        ::close(fuse);
        const bool exfat = kind == "exfat-fuse";
        const QStringList tools =
            exfat ? QStringList{"mkfs.exfat", "mount.exfat-fuse", "losetup"} : QStringList{"mkfs.vfat", "fusefat"};
        for (const QString &tool : tools)
            if (QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}).isEmpty())
                return tool + " is not installed (scripts/setup.sh installs it)";
        const QString image = scratch + "/fs.img";
        m_point = scratch + "/mnt";
        QDir().mkpath(m_point);
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(64 << 20))
            return "no room for the image";
        file.close();
        if (const QString failed = run({exfat ? "mkfs.exfat" : "mkfs.vfat", image}); !failed.isEmpty())
            return failed;
        QString device = image;
        if (exfat) {
            // Run as root, the exFAT driver wants a block device.
            QProcess loop;
            // Here losetup picks a free device, ties the image to it and prints its name. m_loop
            // keeps that name for the destructor, even if the mount fails later.
            loop.start("losetup", {"-f", "--show", image});
            loop.waitForFinished(30000);
            m_loop = QString::fromLocal8Bit(loop.readAllStandardOutput()).trimmed();
            if (loop.exitCode() != 0 || m_loop.isEmpty())
                return "no loop device: " + QString::fromLocal8Bit(loop.readAllStandardError()).trimmed();
            device = m_loop;
        }
        const QString failed = run(exfat ? QStringList{"mount.exfat-fuse", device, m_point}
                                         : QStringList{"fusefat", "-o", "rw+", device, m_point});
        if (!failed.isEmpty())
            return failed;
        m_mounted = true;
        return {};
    }

    QString point() const { return m_point; }

private:
    // Empty, or what the command said when it failed.
    static QString run(const QStringList &command)
    {
        QProcess process;
        // Error output goes into the same stream, so readAll below also has the reason for a
        // failure.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(command[0], command.mid(1));
        // waitForFinished is false when the command could not start or ran over 30 seconds; a
        // crash and a non-zero exit code are the other two failures.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return command.join(' ') + ": " + QString::fromLocal8Bit(process.readAll()).trimmed();
        return {};
    }

    QString m_point;
    QString m_loop;
    bool m_mounted = false;
};

// Fills in page 3 and presses Add. setEditText accepts a category that is not among the entries,
// such as Tools, which the list file in this test lacks.
void addProgram(WizardFixture &f, const QString &file, const QString &name, const QString &category)
{
    Page3Programs &p = *f.form().page3;
    p.FileDir->setText(file);
    p.Name->setText(name);
    p.Cat->setEditText(category);
    f.clickButton("Add");
}

// Paths come out sorted by byte, as QMap keeps its keys, so the expected lists need that order
// too: AutoRun.inf stands before Autorun.exe because R sorts before r. Entries that are not files
// are left out.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    const QMap<QByteArray, QByteArray> tree = treeOf(QFile::encodeName(root));
    for (auto it = tree.begin(); it != tree.end(); ++it)
        if (it.value().startsWith("file"))
            files << QString::fromUtf8(it.key());
    return files;
}

} // namespace

// Makes one long run per row: three programs are added, one is deleted, Finish and two images
// follow, then a second window reopens the folder and finishes it again. The row decides how
// taking a new name is made to fail: by faults set in this process on a temporary folder, or by a
// real FUSE mount that holds the target. File lists and contents are compared along the way, so a
// leftover temporary name or a short file shows up.
class TestWindowLandingPosix : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { tempfile::setLandingFaults({}); }

    void wholeRoadLands_data();
    void wholeRoadLands();
};

// A row has either faults or a mount, not both; an empty mount means the temporary folder itself.
// The mount rows are skipped where /dev/fuse or the tools are absent.
void TestWindowLandingPosix::wholeRoadLands_data()
{
    QTest::addColumn<QString>("mount");
    QTest::addColumn<tempfile::LandingFaults>("faults");
    QTest::newRow("FUSE exFAT's answers: EINVAL, then EPERM") << QString() << tempfile::LandingFaults{EINVAL, EPERM};
    QTest::newRow("an older kernel's: ENOSYS, then EOPNOTSUPP")
        << QString() << tempfile::LandingFaults{ENOSYS, EOPNOTSUPP};
    QTest::newRow("exfat-fuse") << "exfat-fuse" << tempfile::LandingFaults{};
    QTest::newRow("fusefat") << "fusefat" << tempfile::LandingFaults{};
}

void TestWindowLandingPosix::wholeRoadLands()
{
    QFETCH(QString, mount);
    QFETCH(tempfile::LandingFaults, faults);
    // Unmounted after every window has gone.
    QTemporaryDir scratch;
    // Declared after scratch, so it is destroyed first: the file system is unmounted before its
    // mount point and image are deleted.
    FuseMount fuse;
    QString where = scratch.path() + "/";
    if (!mount.isEmpty()) {
        if (const QString reason = fuse.mount(mount, scratch.path()); !reason.isEmpty())
            QSKIP(qPrintable(mount + " cannot be mounted here: " + reason));
        where = fuse.point() + "/";
    }
    const QString target = where + "Disc";
    const QStringList written{
        "AutoRun.inf",        "Autorun.exe", "Files.txt", "Games/Editor/data/words.txt", "Games/Editor/editor.exe",
        "Tools/Tool/tool.exe"};
    {
        WizardFixture f;
        // The arguments settle the content: the same call for editor.exe further down must give
        // the same bytes to compare with.
        const QByteArray launcher = randomBytes(40000, 9);
        makeFile(f.appDir() + "EXE/Autorun.exe", launcher);
        makeFile(f.scratch("src/Editor/editor.exe"), randomBytes(150000, 1));
        makeFile(f.scratch("src/Editor/data/words.txt"), QByteArray("a\r\nb\r\n"));
        makeFile(f.scratch("src/Chess/chess.exe"), randomBytes(3000, 2));
        makeFile(f.scratch("src/Tool/tool.exe"), randomBytes(2000, 3));
        // Set before the window opens, so the program's work in this row meets them from the
        // start.
        tempfile::setLandingFaults(faults);

        f.open("Games\r\n");
        f.reachPage3(target, "700");
        addProgram(f, f.scratch("src/Editor/editor.exe"), "Editor", "Games");
        addProgram(f, f.scratch("src/Chess/chess.exe"), "Chess", "Games");
        addProgram(f, f.scratch("src/Tool/tool.exe"), "Tool", "Tools");
        const QList<MessageBoxes::Shown> added = MessageBoxes::takeShown();
        // Printed first, as the check after it would fail without telling what the boxes said.
        for (const MessageBoxes::Shown &box : added)
            qWarning("%s", qPrintable(box.text));
        QVERIFY(added.isEmpty());
        QCOMPARE(filesBelow(target), (QStringList{"Games/Chess/chess.exe", "Games/Editor/data/words.txt",
                                                  "Games/Editor/editor.exe", "Tools/Tool/tool.exe"}));

        // Chess, added second, is the second record (the tree counts each record and its two lines).
        Page3Programs &p = *f.form().page3;
        QVERIFY(p.DelCh->isChecked());
        // Three entries make a record: 0 to 2 are the first, 3 to 5 the second. Files.txt below
        // has Tool before Editor, so newer records stand first; of three records Chess is the
        // middle one in either direction.
        p.TreeView1->setCurrentIndex(p.catalogue->entryAt(3));
        f.clickButton("Del");
        QVERIFY(MessageBoxes::takeShown().isEmpty());
        QVERIFY(!QFileInfo::exists(target + "/Games/Chess"));

        f.next();
        f.next();
        QSignalSpy closed(&f.form(), &TForm1::closed);
        f.clickButton("Finish");
        QVERIFY(MessageBoxes::takeShown().isEmpty());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(filesBelow(target), written);
        QCOMPARE(readBytes(target + "/Autorun.exe"), launcher);
        QCOMPARE(readBytes(target + "/Games/Editor/editor.exe"), randomBytes(150000, 1));
        QCOMPARE(readBytes(target + "/Files.txt"),
                 QByteArray("Tool\r\n\tTools\\Tool\\tool.exe\r\n\tNo Serial\r\n"
                            "Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n"));

        // The image beside the folder, written twice: the second replaces the first.
        Progress progress;
        for (int i = 0; i < 2; ++i)
            disc::writeImageFile(disc::DiscImage::build(target, "DISC"), where + "disc.iso", progress);
        QVERIFY(QFileInfo(where + "disc.iso").size() > 150000);
        // One file alone may stand beside the folder: neither write has left a temporary name
        // behind.
        QCOMPARE(QDir(where).entryList(QDir::Files | QDir::Hidden), QStringList{"disc.iso"});
    }

    // Reopened in a new window (the first one held the folder until it went), then finished
    // again: Files.txt and AutoRun.inf are replaced, and FAT keeps no permission bits for them.
    WizardFixture again;
    TForm1 &form = again.open("Games\r\n");
    again.next();
    form.page2->Browse->click();
    form.page2->BrDir->setText(target);
    form.page2->Size->setText("700");
    form.LoadPreparedFolder(target + "/Files.txt");
    // Nothing reported: no copy was cut short, no folder is unlisted.
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(form.page3->catalogue->rowCount(), 2);
    again.next();
    QCOMPARE(again.page(), 3);
    // Read before the second Finish, so that the comparison at the end shows whether loading and
    // writing again gives the same bytes.
    const QByteArray catalogue = readBytes(target + "/Files.txt");
    again.next();
    again.next();
    again.clickButton("Finish");
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(filesBelow(target), written);
    QCOMPARE(readBytes(target + "/Files.txt"), catalogue);
}

QTEST_MAIN(TestWindowLandingPosix)
#include "tst_window_landing_posix.moc"
