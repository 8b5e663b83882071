// The folder list and the volumes behind the picker on Linux: "/" and its paths, dot folders,
// symbolic links and the mount table.
#include "picker/drivelist.h"
#include "picker/folderlist.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quenlo::picker;
using namespace quenlo::testing;

// Most slots work on literal POSIX paths or a literal mount table. The link tests build a scratch
// tree, and volumesRootFirst() also reads the mounts of the machine it runs on.
class TestPickerRulesPosix : public QObject {
    Q_OBJECT
private slots:
    void dotFoldersAndLinks();
    void normalised_data();
    void normalised();
    void catalogueFileIn_data();
    void catalogueFileIn();
    void catalogueLinks_data();
    void catalogueLinks();
    void volumeOf_data();
    void volumeOf();
    void volumesRootFirst();
    void onlyPickableMountsListed();
};

void TestPickerRulesPosix::dotFoldersAndLinks()
{
    QTemporaryDir dir;
    for (const char *name : {"b", ".hidden", "c"})
        QVERIFY(QDir(dir.path()).mkdir(name));
    // QFile::link takes the target first and the link's own name second. "gone" is never created,
    // which is what makes the second link dangle.
    QVERIFY(QFile::link(dir.filePath("c"), dir.filePath("link")));
    QVERIFY(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));

    // A link to a folder is a folder to open; a dangling one and a dot folder are not shown.
    const FolderList list(dir.path());
    QStringList names;
    for (qsizetype i = list.currentRow() + 1; i < list.entries().size(); ++i)
        names.append(list.entries().at(i).name);
    QCOMPARE(names, QStringList({"b", "c", "link"}));
}

// These paths need not exist, as normalising works on the text. In "/../../a/.." both leading
// steps stop at the root, then a is entered and left again, giving "/".
void TestPickerRulesPosix::normalised_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing slash") << "/a/b/"
                                    << "/a/b";
    QTest::newRow("doubled slash") << "/a//b"
                                   << "/a/b";
    QTest::newRow("dots") << "/a/./b/../c"
                          << "/a/c";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("above the root") << "/.."
                                    << "/";
    QTest::newRow("far above the root") << "/../../a/.."
                                        << "/";
    QTest::newRow("above the root, then down") << "/../usr"
                                               << "/usr";
    // A relative path is completed from the process's current folder, so the expected value is
    // worked out when the test runs.
    QTest::newRow("relative") << "x/y" << QDir::currentPath() + "/x/y";
    // A blank at the end of a folder name is part of the name on Linux; trimming it would lead to
    // another folder.
    QTest::newRow("blanks kept") << "/a /b "
                                 << "/a /b ";
}

void TestPickerRulesPosix::normalised()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(FolderList::normalised(folder), expected);
}

// The root already ends in a slash, so joining must not produce "//Files.txt".
void TestPickerRulesPosix::catalogueFileIn_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root") << "/"
                          << "/Files.txt";
    QTest::newRow("folder") << "/media/Disc"
                            << "/media/Disc/Files.txt";
    QTest::newRow("blanks") << "/a b /c"
                            << "/a b /c/Files.txt";
}

void TestPickerRulesPosix::catalogueFileIn()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(quenlo::picker::catalogueFileIn(folder), expected);
}

// A link counts for what it leads to: a file does, a folder or nothing does not.
void TestPickerRulesPosix::catalogueLinks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("counts");
    QTest::newRow("link to a file") << "link" << true;
    QTest::newRow("link to a folder") << "folder link" << false;
    QTest::newRow("dangling link") << "dangling" << false;
}

void TestPickerRulesPosix::catalogueLinks()
{
    QFETCH(QString, kind);
    QFETCH(bool, counts);
    QTemporaryDir dir;
    // Here the bare name would find the test slot of the same name, so the function is called with
    // its namespace.
    const QString path = quenlo::picker::catalogueFileIn(dir.path());
    writeBytes(dir.filePath("real.txt"), "A\r\n");
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    // The link is always called Files.txt and only its target changes with the row; gone.txt is
    // never created.
    const QString target = kind == "link" ? "real.txt" : kind == "folder link" ? "sub" : "gone.txt";
    QVERIFY(QFile::link(dir.filePath(target), path));
    QCOMPARE(isCatalogueFile(path), counts);
}

// The expected volume is the one with the longest root that holds the folder by whole path parts.
// "/homer" begins with the letters of "/home" but is not inside it, so it falls to "/".
// "/home/user/usb/x" lies under three of the roots and belongs to the deepest.
void TestPickerRulesPosix::volumeOf_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("volume");
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("under the root") << "/usr/lib"
                                    << "/";
    QTest::newRow("mount point") << "/home"
                                 << "/home";
    QTest::newRow("inside") << "/home/user"
                            << "/home";
    QTest::newRow("same prefix, other folder") << "/homer"
                                               << "/";
    QTest::newRow("nested mount") << "/home/user/usb/x"
                                  << "/home/user/usb";
    QTest::newRow("above a mount") << "/media"
                                   << "/";
    QTest::newRow("other mount") << "/media/cd"
                                 << "/media/cd";
}

void TestPickerRulesPosix::volumeOf()
{
    QFETCH(QString, folder);
    QFETCH(QString, volume);
    DriveList drives;
    // Given out of order on purpose, so neither the first match nor the position in this list can
    // stand in for the right answer. volumeOf() gives an index into volumes(), which is why the
    // root is looked up there.
    drives.setVolumes({{"/media/cd", "CD"}, {"/home/user/usb", ""}, {"/", ""}, {"/home", ""}});
    QCOMPARE(drives.volumes().at(drives.volumeOf(folder)).root, volume);
}

void TestPickerRulesPosix::volumesRootFirst()
{
    DriveList drives;
    // "/" is missing here and has to be added, the second "/mnt/a" has to be dropped, and the rest
    // has to come out sorted. The check covers the roots, not which of the two labels is kept.
    drives.setVolumes({{"/mnt/b", ""}, {"/mnt/a", "A"}, {"/mnt/a", "A again"}});
    QStringList roots;
    for (const Volume &volume : drives.volumes())
        roots.append(volume.root);
    QCOMPARE(roots, QStringList({"/", "/mnt/a", "/mnt/b"}));

    // The machine's own mounts differ from run to run, so only what must hold everywhere is
    // checked: the root comes first and each volume is a folder.
    drives.setVolumes(DriveList::mountedVolumes());
    QCOMPARE(drives.volumes().first().root, QStringLiteral("/"));
    for (const Volume &volume : drives.volumes())
        QVERIFY2(QFileInfo(volume.root).isDir(), qPrintable(volume.root));
}

void TestPickerRulesPosix::onlyPickableMountsListed()
{
    // A desktop with a container's binds, a snap, a USB stick, a share and btrfs subvolumes.
    const QByteArray mountInfo =
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "23 28 0:22 / /sys rw,relatime - sysfs sysfs rw\n"
        "24 28 0:6 / /dev rw,relatime - devtmpfs udev rw,size=12331860k\n"
        "26 24 0:24 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
        "28 1 254:1 /@ / rw,relatime shared:1 - btrfs /dev/nvme0n1p2 rw,subvol=/@\n"
        "29 28 254:1 /@home /home rw,relatime shared:2 - btrfs /dev/nvme0n1p2 rw,subvol=/@home\n"
        "30 28 0:26 / /run rw,nosuid - tmpfs tmpfs rw\n"
        "31 28 0:27 / /tmp rw - tmpfs tmpfs rw\n"
        "32 28 254:2 / /boot/efi rw - vfat /dev/nvme0n1p1 rw\n"
        "33 28 7:3 / /snap/core22/1033 ro - squashfs /dev/loop3 ro\n"
        "34 29 254:1 /@home/user/shared /srv/shared rw - btrfs /dev/nvme0n1p2 rw\n"
        "35 28 254:2 / /mnt/efi-again rw - vfat /dev/nvme0n1p1 rw\n"
        "36 30 8:17 / /media/user/USB\\040STICK rw,nosuid - vfat /dev/sdb1 rw\n"
        "37 30 0:50 / /run/media/user/phone rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
        "38 28 0:51 / /mnt/nas rw - nfs4 nas:/export rw\n"
        "39 23 0:30 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
        "garbage line\n";
    const QList<Mount> mounts = parseMountInfo(mountInfo);
    // The table has 17 lines and the garbage one is skipped without disturbing the rest, which
    // leaves 16 mounts in the order of the table.
    QCOMPARE(mounts.size(), 16);
    QCOMPARE(mounts[1].type, QStringLiteral("sysfs"));
    QCOMPARE(mounts[4].root, QStringLiteral("/@"));
    // The mount table writes a blank as the octal escape \040, which parsing has to turn back into
    // a space.
    QCOMPARE(mounts[12].mountPoint, QStringLiteral("/media/user/USB STICK"));
    QCOMPARE(mounts[12].source, QStringLiteral("/dev/sdb1"));

    QStringList picked;
    for (const Mount &mount : pickableMounts(mounts))
        picked << mount.mountPoint;
    // Kernel and memory file systems and the snap image drop out. /srv/shared goes because its
    // subtree /@home/user/shared is already reachable through /home, and /mnt/efi-again because it
    // repeats the device and root of /boot/efi. /home stays although it shares device 254:1 with
    // "/": /@home is a subvolume beside /@, not a folder inside it. The phone stays even though it
    // is mounted below the dropped /run.
    QCOMPARE(picked,
             (QStringList{"/", "/home", "/boot/efi", "/media/user/USB STICK", "/run/media/user/phone", "/mnt/nas"}));

    // A container: its root is an overlay, a folder of the host is bound in, a file too.
    const QByteArray container = "600 500 0:90 / / rw - overlay overlay rw,lowerdir=/x\n"
                                 "601 600 0:91 / /proc rw - proc proc rw\n"
                                 "602 600 8:1 /srv/data /data rw - ext4 /dev/sda1 rw\n"
                                 "603 600 8:1 /var/lib/docker/containers/c/hosts /etc/hosts rw - ext4 /dev/sda1 rw\n";
    // The list is reused, so the six mounts of the desktop have to go before those of the
    // container are added.
    picked.clear();
    for (const Mount &mount : pickableMounts(parseMountInfo(container)))
        picked << mount.mountPoint;
    // The bound folder is the only way to that disk here; the bound file goes later, when the
    // list keeps only folders.
    QCOMPARE(picked, (QStringList{"/", "/data", "/etc/hosts"}));
}

// This main creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestPickerRulesPosix)
#include "tst_picker_rules_posix.moc"
