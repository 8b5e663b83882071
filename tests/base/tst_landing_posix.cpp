// Landing a finished temporary without replacing anything, where the file system lacks
// RENAME_NOREPLACE or hard links: the system calls made to fail as they fail there.
#include "base/copyfile.h"
#include "base/fd.h"
#include "base/landing.h"
#include "base/tempfile.h"
#include "base/tempfolder.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace quenlo;
using namespace quenlo::testing;

// Lets the type travel through QVariant, as addColumn and QFETCH need. It has to stand outside
// every namespace, and before the first use.
Q_DECLARE_METATYPE(tempfile::LandingFaults)

namespace {

// Shared by three tests, which must give the same results on every row. The first number is the
// error the no-replace rename is made to return, the second that of the hard link; 0 leaves the
// call alone. With {EINVAL, EPERM} both are refused, and the file must still land.
void addFaultRows()
{
    QTest::addColumn<tempfile::LandingFaults>("faults");
    QTest::newRow("both calls work") << tempfile::LandingFaults{};
    QTest::newRow("no RENAME_NOREPLACE, links work") << tempfile::LandingFaults{EINVAL, 0};
    QTest::newRow("FUSE exFAT and FAT: EINVAL, then EPERM") << tempfile::LandingFaults{EINVAL, EPERM};
    QTest::newRow("older kernel: ENOSYS, then EOPNOTSUPP") << tempfile::LandingFaults{ENOSYS, EOPNOTSUPP};
    QTest::newRow("network share: EINVAL, then EXDEV") << tempfile::LandingFaults{EINVAL, EXDEV};
}

QStringList entries(const QString &folder)
{
    // Temporaries have names starting with a dot, so without Hidden a leftover would go unnoticed.
    // System brings in broken links, and sorting by name keeps the comparisons stable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestLandingPosix : public QObject {
    Q_OBJECT
private slots:
    // Runs after every row, also when a comparison has ended the test early. The faults are shared
    // by the whole process and would otherwise reach the next row.
    void cleanup() { tempfile::setLandingFaults({}); }

    void fileLandsOnlyWhereTheNameIsFree_data() { addFaultRows(); }
    void fileLandsOnlyWhereTheNameIsFree();
    void folderLandsOnlyWhereTheNameIsFree_data() { addFaultRows(); }
    void folderLandsOnlyWhereTheNameIsFree();
    void copyWithoutReplacingLands_data() { addFaultRows(); }
    void copyWithoutReplacingLands();
    void otherFailuresAreReported();
    void discardedFolderGoesWhole();
};

// A free name gets the file; a file or a link already at the name stays as it was.
void TestLandingPosix::fileLandsOnlyWhereTheNameIsFree()
{
    QFETCH(tempfile::LandingFaults, faults);
    QTemporaryDir dir;
    writeBytes(dir.filePath("taken.txt"), "old");
    writeBytes(dir.filePath("outside.txt"), "outside");
    QVERIFY(QFile::link(dir.filePath("outside.txt"), dir.filePath("link.txt")));
    // O_PATH is enough here: the descriptor only serves as the folder that names are resolved
    // against.
    const Fd folder(::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    tempfile::setLandingFaults(faults);

    // A taken name must be reported as EEXIST on every row, not as the injected EINVAL or EPERM. A
    // link counts as taken by itself, whatever it points to.
    const QList<std::pair<std::string, int>> cases{{"free.txt", 0}, {"taken.txt", EEXIST}, {"link.txt", EEXIST}};
    for (const auto &[name, expected] : cases) {
        // Created anew for each case, so that a temporary refused by land() is removed at the end
        // of its turn.
        tempfile::TempFile temp;
        QCOMPARE(temp.create(folder.get(), name, 0644), 0);
        QCOMPARE(::write(temp.fd(), "new", 3), ssize_t(3));
        QCOMPARE(temp.land(false), expected);
    }
    QCOMPARE(readBytes(dir.filePath("free.txt")), QByteArray("new"));
    QCOMPARE(readBytes(dir.filePath("taken.txt")), QByteArray("old"));
    // Checks both ways of harming a link: replacing it, and writing through it into outside.txt.
    QVERIFY(QFileInfo(dir.filePath("link.txt")).isSymLink());
    QCOMPARE(readBytes(dir.filePath("outside.txt")), QByteArray("outside"));
    // Only the three prepared names and free.txt may remain; a forgotten temporary would be a
    // fifth entry.
    QCOMPARE(entries(dir.path()), (QStringList{"free.txt", "link.txt", "outside.txt", "taken.txt"}));
}

void TestLandingPosix::folderLandsOnlyWhereTheNameIsFree()
{
    QFETCH(tempfile::LandingFaults, faults);
    QTemporaryDir dir;
    // An empty folder is what a plain rename would silently replace.
    QVERIFY(QDir().mkpath(dir.filePath("Empty")));
    QVERIFY(QDir().mkpath(dir.filePath("outside")));
    QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("Link")));
    const Fd folder(::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    tempfile::setLandingFaults(faults);

    const QList<std::pair<std::string, int>> cases{{"Big", 0}, {"Empty", EEXIST}, {"Link", EEXIST}};
    for (const auto &[name, expected] : cases) {
        tempfile::TempFolder temp;
        QCOMPARE(temp.create(folder.get(), name, 0755), 0);
        // While it is being filled, the folder bears a name that can be traced back to its final
        // one.
        QVERIFY(tempfile::isTemporaryOf(temp.name(), name));
        // The file tells a landed folder from an empty one, and means that a refused folder has
        // contents to be cleared away.
        const Fd file(::openat(temp.fd(), "setup.exe", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        QVERIFY(file.valid());
        QCOMPARE(temp.land(), expected);
    }
    QCOMPARE(entries(dir.filePath("Big")), QStringList{"setup.exe"});
    // Still empty, so setup.exe was not merged into the existing folder; the next line shows the
    // same for the folder behind the link.
    QCOMPARE(entries(dir.filePath("Empty")), QStringList());
    QCOMPARE(entries(dir.filePath("outside")), QStringList());
    QCOMPARE(entries(dir.path()), (QStringList{"Big", "Empty", "Link", "outside"}));
}

// Finish's launcher and icon: never replaced, and written where the name is free.
void TestLandingPosix::copyWithoutReplacingLands()
{
    QFETCH(tempfile::LandingFaults, faults);
    QTemporaryDir dir;
    writeBytes(dir.filePath("Autorun.exe"), "MZ launcher");
    QVERIFY(QDir().mkpath(dir.filePath("Disc")));
    writeBytes(dir.filePath("Disc/Icon.ico"), "the user's icon");
    const Fd disc(::open(QFile::encodeName(dir.filePath("Disc")).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    tempfile::setLandingFaults(faults);

    QVERIFY(copyFileWithoutReplacing(dir.filePath("Autorun.exe"), disc.get(), "Autorun.exe"));
    // The result is false when the name is taken, and the icon's contents are compared below to
    // show that it was left alone.
    QVERIFY(!copyFileWithoutReplacing(dir.filePath("Autorun.exe"), disc.get(), "Icon.ico"));
    QCOMPARE(readBytes(dir.filePath("Disc/Autorun.exe")), QByteArray("MZ launcher"));
    QCOMPARE(readBytes(dir.filePath("Disc/Icon.ico")), QByteArray("the user's icon"));
    QCOMPARE(entries(dir.filePath("Disc")), (QStringList{"Autorun.exe", "Icon.ico"}));
}

// A failure that is not a missing call stays the failure, and nothing is left behind.
void TestLandingPosix::otherFailuresAreReported()
{
    QTemporaryDir dir;
    const Fd folder(::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // In the first pair the rename fails with EIO while links would work: falling back after any
    // error would land the file and return 0. In the second, EINVAL rightly leads on to the link,
    // whose own EIO must then be returned.
    for (const tempfile::LandingFaults faults : {tempfile::LandingFaults{EIO, 0}, tempfile::LandingFaults{EINVAL, EIO}}) {
        tempfile::setLandingFaults(faults);
        tempfile::TempFile temp;
        QCOMPARE(temp.create(folder.get(), "Files.txt", 0644), 0);
        QCOMPARE(temp.land(false), EIO);
    }
    QCOMPARE(entries(dir.path()), QStringList());
}

void TestLandingPosix::discardedFolderGoesWhole()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("outside")));
    writeBytes(dir.filePath("outside/keep.txt"), "keep");
    const Fd folder(::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    {
        // Never landed, so the end of this block destroys it and must take the whole tree along.
        tempfile::TempFolder temp;
        QCOMPARE(temp.create(folder.get(), "Big", 0755), 0);
        const std::string inside = dir.filePath(QString::fromStdString(temp.name())).toStdString();
        QVERIFY(QDir().mkpath(QString::fromStdString(inside) + "/sub/deeper"));
        writeBytes(QString::fromStdString(inside) + "/sub/deeper/f.bin", "x");
        // Must be removed as a link; following it would delete keep.txt.
        QVERIFY(QFile::link(dir.filePath("outside"), QString::fromStdString(inside) + "/sub/out"));
        // Without write permission on "sub", nothing in it can be deleted by an ordinary user
        // until the permission is given back. It is set last, since the lines above still create
        // entries there.
        QVERIFY(QFile::setPermissions(QString::fromStdString(inside) + "/sub", QFile::ReadOwner | QFile::ExeOwner));
    }
    QCOMPARE(entries(dir.path()), QStringList{"outside"});
    QCOMPARE(entries(dir.filePath("outside")), QStringList{"keep.txt"});
}

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestLandingPosix)
#include "tst_landing_posix.moc"
