// Images of small folders, read back with isoinfo and xorriso; the refusals before writing; a
// cancel or a full disk that leaves nothing under the chosen name.
#include "disc/discimage.h"
#include "disc/imagefile.h"
#include "isoreader.h"
#include "shellfixtures.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace quenlo;
using namespace quenlo::disc;
using namespace quenlo::testing;

namespace {

// 44 bytes long (11 + 18 + 15), the size checked again after reading it back from the image.
const QByteArray autoRunInf = "[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=ICON.ICO\r\n";

// Turns a refusal into its message, so a test can check the text in one line; an empty string
// means the action went through. Exceptions that are not a DiscError pass on and fail the test.
QString refusal(const std::function<void()> &act)
{
    try {
        act();
    } catch (const DiscError &error) {
        return error.message();
    }
    return QString();
}

// Hidden entries are included so that a temporary file left under a dotted name shows up too. QDir
// sorts by name, which lets callers compare against a fixed list.
QStringList entriesBeside(const QString &file)
{
    return QDir(QFileInfo(file).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Builds images from small folders and checks them from outside, through the iso readers, file
// sizes and directory listings. DiscImage::build scans the folder and fixes the size, and
// writeImageFile then puts the bytes under the chosen name; a refusal may come from either step.
// Each test works in a temporary directory of its own, so none depends on what another left
// behind.
class TestDiscImage : public QObject {
    Q_OBJECT
private slots:
    void readsBackWithOtherTools();
    void sizeIsTheExactFileSize();
    void imageModeFollowsUmask_data();
    void imageModeFollowsUmask();
    void refusesNamesThatWouldBeCut_data();
    void refusesNamesThatWouldBeCut();
    void longestNamesAndPathsArrive();
    void listsFirstFewOffendersAndCount();
    void sectorsCountAgainstCapacity();
    void refusesOutputInsideFolder_data();
    void refusesOutputInsideFolder();
    void cancelLeavesNothing();
    void fullDiskLeavesNothing();
    void fileChangedMeanwhileIsNoImage();
    void linkBackUpIsNotEnteredAgain();
    void missingFolderAndBadLabelRefused();
};

void TestDiscImage::readsBackWithOtherTools()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Диск");
    // The sizes cover the sector edges: an empty file, exactly one sector of 2048 bytes, and 4097
    // bytes, one more than two sectors.
    const QHash<QString, QByteArray> files{
        {"AutoRun.inf", autoRunInf},
        {"Files.txt", "Editor\r\n"},
        {"Игры/Редактор текста/редактор.exe", randomBytes(300'000, 1)},
        {"Игры/Редактор текста/data/empty.dat", QByteArray()},
        {"Utilities/Tool/tool.exe", randomBytes(2048, 2)},
        {"Utilities/Tool/odd size.bin", randomBytes(4097, 3)},
    };
    for (auto it = files.begin(); it != files.end(); ++it)
        makeFile(folder + u'/' + it.key(), it.value());

    const QString output = dir.filePath("disc.iso");
    Progress progress;
    const DiscImage image = DiscImage::build(folder, "Мой disk 2026", &progress);
    QCOMPARE(image.fileCount(), qint64(files.size()));
    writeImageFile(image, output, progress);
    QCOMPARE(progress.snapshot().bytesDone, image.size());

    // Joliet, as Windows reads it: Cyrillic names whole, AutoRun.inf at the root, every byte.
    const QStringList joliet = iso::jolietPaths(output);
    for (auto it = files.begin(); it != files.end(); ++it) {
        QVERIFY2(joliet.contains(u'/' + it.key()), qPrintable(it.key() + " not in " + joliet.join(", ")));
        QCOMPARE(iso::jolietFile(output, u'/' + it.key()), it.value());
    }
    // Checked against a written-out number as well, so a change to the line ends in the constant
    // would not go unnoticed.
    QCOMPARE(iso::jolietFile(output, "/AutoRun.inf").size(), 44);
    QCOMPARE(iso::jolietVolumeId(output), QString("Мой disk 2026"));
    // The primary descriptor allows only capitals, digits and underscores: three Cyrillic letters
    // and a space become four underscores, "disk" is raised to capitals, and the second space
    // gives the fifth underscore.
    QCOMPARE(iso::primaryVolumeId(output), QString("____DISK_2026"));

    // Rock Ridge, as Linux reads it: the whole tree, file for file.
    const QString extracted = dir.filePath("out");
    QVERIFY(iso::extractAll(output, extracted));
    for (auto it = files.begin(); it != files.end(); ++it)
        QCOMPARE(readBytes(extracted + u'/' + it.key()), it.value());
    // The loop above proves that each expected file arrived; this count proves that nothing else
    // did.
    QDirIterator all(extracted, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int count = 0;
    while (all.hasNext()) {
        all.next();
        ++count;
    }
    QCOMPARE(count, files.size());
    // "out" and the source folder come from the test itself, so the image is the only thing the
    // writer may have left here.
    QCOMPARE(entriesBeside(output), (QStringList{"disc.iso", "out", "Диск"}));
}

void TestDiscImage::sizeIsTheExactFileSize()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    // Spreads 40 files of 1 to 39001 bytes over four folders. File 39 lands in Cat3, as 39 % 4 is
    // 3, and its seed is its number, so its content can be made again for the comparison below.
    for (int i = 0; i < 40; ++i)
        makeFile(folder + QStringLiteral("/Cat%1/Prog/p%2.exe").arg(i % 4).arg(i), randomBytes(i * 1000 + 1, quint32(i)));
    const DiscImage image = DiscImage::build(folder, "Disc");
    // The size has to be whole sectors, and it is known before a single byte is written.
    QCOMPARE(image.size() % 2048, 0);
    // The first stream is the one made for the size; a second is made anew: both whole.
    for (const QString name : {"first.iso", "second.iso"}) {
        const QString output = dir.filePath(name);
        Progress progress;
        writeImageFile(image, output, progress);
        QCOMPARE(QFileInfo(output).size(), image.size());
        QCOMPARE(iso::jolietFile(output, "/Cat3/Prog/p39.exe"), randomBytes(39 * 1000 + 1, 39));
    }
}

void TestDiscImage::imageModeFollowsUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    // A new file asks for 0666 and the mask removes bits: 0666 without 022 is 0644, without 027 it
    // is 0640, and without 077 it is 0600.
    QTest::newRow("022") << 022 << 0644;
    QTest::newRow("027") << 027 << 0640;
    QTest::newRow("077") << 077 << 0600;
}

// An image is an ordinary file: the permissions any new file gets, not the temporary file's.
void TestDiscImage::imageModeFollowsUmask()
{
    QFETCH(int, mask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    makeFile(dir.filePath("Disc/Cat/Prog/p.exe"), "x");
    const DiscImage image = DiscImage::build(dir.filePath("Disc"), "Disc");
    const mode_t before = ::umask(mode_t(mask));
    // The mask belongs to the whole process, and a failing check returns early; the guard puts the
    // old one back on every way out.
    const auto restore = qScopeGuard([&] { ::umask(before); });
    Progress progress;
    writeImageFile(image, dir.filePath("disc.iso"), progress);
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(dir.filePath("disc.iso")).constData(), &st) == 0);
    // st_mode also carries the file type, so only the permission bits are compared.
    QCOMPARE(int(st.st_mode & 07777), mode);
    // Reading it did not change it.
    QCOMPARE(int(::umask(before)), mask);
    ::umask(mode_t(mask));
}

void TestDiscImage::refusesNamesThatWouldBeCut_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("heading");

    // With the extension this name has 108 characters, and the Cyrillic one below has 104, just
    // one past the limit. The limit counts characters, not UTF-8 bytes, of which the Cyrillic name
    // has 204.
    QTest::newRow("name of 104") << QString(104, u'n') + ".exe"
                                 << "Имена длиннее 103";
    QTest::newRow("cyrillic name of 104") << QString(100, u'ж') + ".exe"
                                          << "Имена длиннее 103";
    // 121 characters: 242 bytes in Joliet.
    QTest::newRow("path of 121") << QString(50, u'd') + u'/' + QString(50, u'д') + u'/' + QString(15, u'f') + ".exe"
                                 << "Пути длиннее 120";
    // A colon is fine in a Linux file name but not in a Joliet one, so it has to be refused rather
    // than replaced silently.
    QTest::newRow("colon") << "Games/a:b.exe"
                           << "Имена со знаками";
}

void TestDiscImage::refusesNamesThatWouldBeCut()
{
    QFETCH(QString, path);
    QFETCH(QString, heading);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    // A valid file next to the bad one shows that a single offender is enough to refuse the whole
    // folder.
    makeFile(folder + "/ok.exe", "MZ");
    makeFile(folder + u'/' + path, "MZ");
    const QString output = dir.filePath("disc.iso");

    Progress progress;
    // Build and write sit in the same call, so the test holds whichever of the two refuses, as
    // long as no output appears.
    const QString message = refusal([&] { writeImageFile(DiscImage::build(folder, "Disc"), output, progress); });
    QVERIFY2(message.contains(heading) && message.contains(path), qPrintable(message));
    QVERIFY(!QFile::exists(output));
}

void TestDiscImage::longestNamesAndPathsArrive()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    const QString longName = QString(99, u'щ') + ".exe"; // 103
    QString deep = QString(50, u'd') + u'/' + QString(50, u'е') + u'/';
    // The two folders and their slashes take 102 characters, which leaves 14 letters and the
    // extension to reach exactly 120. The check below guards this sum, since a shorter path would
    // no longer test the limit.
    deep += QString(120 - deep.size() - 4, u'f') + ".txt";
    QCOMPARE(deep.size(), 120);
    makeFile(folder + u'/' + longName, "long");
    makeFile(folder + u'/' + deep, "deep");
    const QString output = dir.filePath("disc.iso");
    Progress progress;
    writeImageFile(DiscImage::build(folder, "Disc"), output, progress);
    QCOMPARE(iso::jolietFile(output, u'/' + longName), QByteArray("long"));
    QCOMPARE(iso::jolietFile(output, u'/' + deep), QByteArray("deep"));
}

void TestDiscImage::listsFirstFewOffendersAndCount()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    for (int i = 0; i < 12; ++i)
        makeFile(folder + QStringLiteral("/%1%2.exe").arg(QString(110, u'x')).arg(i), "MZ");
    const QString message = refusal([&] { DiscImage::build(folder, "Disc"); });
    // Each listed name brings one ".exe", so five matches mean five names shown, while the total
    // still gives all twelve.
    QCOMPARE(message.count(".exe"), 5);
    QVERIFY2(message.contains("(всего: 12)"), qPrintable(message));
}

void TestDiscImage::sectorsCountAgainstCapacity()
{
    // 600 one-byte files: 600 bytes by their sizes, but each takes a 2 KB sector on the disc.
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    for (int i = 0; i < 600; ++i)
        makeFile(folder + QStringLiteral("/f%1.txt").arg(i), "x");
    const DiscImage image = DiscImage::build(folder, "Disc");
    // 600 sectors are 1228800 bytes; descriptors and directories come on top, hence more than, not
    // equal to.
    QVERIFY(image.size() > 600 * 2048);
    // The same image must fail against the smaller capacity and pass against the larger, so the
    // check neither lets everything through nor refuses everything.
    QVERIFY(!refusal([&] { checkCapacity(image.size(), capacityBytes(1)); }).isEmpty());
    QVERIFY(refusal([&] { checkCapacity(image.size(), capacityBytes(2)); }).isEmpty());
}

void TestDiscImage::refusesOutputInsideFolder_data()
{
    QTest::addColumn<QString>("output"); // relative to the temporary folder
    QTest::addColumn<bool>("refused");

    QTest::newRow("in the folder") << "Disc/disc.iso" << true;
    QTest::newRow("below it") << "Disc/Games/disc.iso" << true;
    // The path as written lies outside the folder; only resolving the link shows that the image
    // would land in its own source.
    QTest::newRow("through a link") << "link/disc.iso" << true;
    QTest::newRow("the folder itself") << "Disc" << true;
    QTest::newRow("beside it") << "disc.iso" << false;
    // Comparing paths as plain text would find "Disc" at the start of "Disc2" and refuse it
    // wrongly.
    QTest::newRow("a name that starts alike") << "Disc2/disc.iso" << false;
    // Refused for another reason: the target's parent folder does not exist, so no file could be
    // created there.
    QTest::newRow("no such folder") << "nowhere/disc.iso" << true;
}

void TestDiscImage::refusesOutputInsideFolder()
{
    QFETCH(QString, output);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Disc/Games");
    QDir(dir.path()).mkpath("Disc2");
    // Links point at the folder from outside, giving the "through a link" row its second way in.
    QVERIFY(QFile::link(dir.filePath("Disc"), dir.filePath("link")));
    QCOMPARE(!refusal([&] { checkOutput(dir.filePath(output), dir.filePath("Disc")); }).isEmpty(), refused);
}

void TestDiscImage::cancelLeavesNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/big.bin", randomBytes(8'000'000, 7));
    const QString output = dir.filePath("out/disc.iso");
    makeFile(output, "an earlier image"); // a file already under that name survives the cancel
    const DiscImage image = DiscImage::build(folder, "Disc");

    CancellingProgress progress(2);
    bool cancelled = false;
    try {
        writeImageFile(image, output, progress);
    } catch (const DiscCancelled &) {
        // A cancel has its own exception type and is caught here by that type, so an ordinary
        // refusal would not pass for one.
        cancelled = true;
    }
    QVERIFY(cancelled);
    // The old content can survive only if the chosen name is left alone until the new image is
    // complete.
    QCOMPARE(readBytes(output), QByteArray("an earlier image"));
    // Nothing partial may stay beside it either, not even under a hidden name.
    QCOMPARE(entriesBeside(output), QStringList{"disc.iso"});
}

void TestDiscImage::fullDiskLeavesNothing()
{
    QTemporaryDir dir;
    const QString small = dir.filePath("small");
    QDir().mkpath(small);
    // 1 MiB is far too little for a file of 3000000 bytes, so the space runs out during the write.
    // Without the right to mount, the test is skipped rather than failed.
    if (mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP("this machine cannot mount a small tmpfs here (needs root and mount rights)");
    // Declared after dir, so it runs first: the file system is gone before the temporary directory
    // is removed.
    const auto unmount = qScopeGuard([&] { umount(QFile::encodeName(small).constData()); });

    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/big.bin", randomBytes(3'000'000, 9));
    const QString output = small + "/disc.iso";
    Progress progress;
    const QString message = refusal([&] { writeImageFile(DiscImage::build(folder, "Disc"), output, progress); });
    QVERIFY2(message.contains("не хватает места"), qPrintable(message));
    QCOMPARE(entriesBeside(output), QStringList());
}

void TestDiscImage::fileChangedMeanwhileIsNoImage()
{
    // libisofs fills a file that shrank with zeros and goes on; that image would be wrong.
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/a.bin", randomBytes(8'000'000, 5)); // more than the stream buffers ahead
    const QString output = dir.filePath("out/disc.iso");
    QDir().mkpath(dir.filePath("out"));
    const DiscImage image = DiscImage::build(folder, "Disc");
    // The order matters: build has already recorded 8000000 bytes, so the cut to 10 is a change
    // between scan and write. Made earlier, it would simply be a small file.
    QVERIFY(QFile::resize(folder + "/a.bin", 10));
    Progress progress;
    const QString message = refusal([&] { writeImageFile(image, output, progress); });
    // The message has to name the file, so the user knows what changed while the image was being
    // written.
    QVERIFY2(message.contains(QStringLiteral("изменились")) && message.contains("a.bin"), qPrintable(message));
    QCOMPARE(entriesBeside(output), QStringList());
}

void TestDiscImage::linkBackUpIsNotEnteredAgain()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/Games/game.exe", "MZ");
    // The link leads back to the top folder, so following it would go through Games/up/Games/up
    // without end. A count of one file shows that it was not entered.
    QVERIFY(QFile::link(folder, folder + "/Games/up"));
    const DiscImage image = DiscImage::build(folder, "Disc");
    QCOMPARE(image.fileCount(), qint64(1));
}

void TestDiscImage::missingFolderAndBadLabelRefused()
{
    QTemporaryDir dir;
    QVERIFY(refusal([&] { DiscImage::build(dir.filePath("none"), "Disc"); }).contains("не найдена"));
    QDir().mkpath(dir.filePath("Disc"));
    // 17 characters are one more than the 16 that fit the 32-byte label field read by
    // jolietVolumeId.
    QVERIFY(!refusal([&] { DiscImage::build(dir.filePath("Disc"), QString(17, u'a')); }).isEmpty());
}

// Needs no display, as only a QCoreApplication is started. The include after it brings in the moc
// code that a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(TestDiscImage)
#include "tst_disc_image.moc"
