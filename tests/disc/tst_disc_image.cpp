// Images of small folders, read back with isoinfo and xorriso; the refusals before writing; a
// cancel or a full disk that leaves nothing under the chosen name.
#include "disc/discimage.h"
#include "disc/imagefile.h"
#include "base/tempfile.h"
#include "isoreader.h"
#include "shellfixtures.h"
#include "stoppedprocess.h"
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

// 11 + 18 + 15 = 44 bytes with the line ends, the size that readsBackWithOtherTools() expects;
// changing the text changes that number.
const QByteArray autoRunInf = "[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=ICON.ICO\r\n";

// Turns a refusal into its message, so a test can look at the wording. An empty string means that
// act() went through; an exception that is not a DiscError is not caught here and fails the test.
QString refusal(const std::function<void()> &act)
{
    try {
        act();
    } catch (const DiscError &error) {
        return error.message();
    }
    return QString();
}

// Everything in the folder that holds the file, sorted by name. Hidden entries count, so a
// leftover temporary whose name starts with a dot shows up. The file itself need not exist; only
// its folder is used.
QStringList entriesBeside(const QString &file)
{
    return QDir(QFileInfo(file).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Each test builds its source folder in a temporary directory of its own, makes a DiscImage of it
// and looks at the written file or at the refusal. What belongs to the whole process or machine,
// such as the umask, SOURCE_DATE_EPOCH and mounts, is put back by scope guards, since a failed
// check returns from the middle of a test and the next test must not inherit it.
class TestDiscImage : public QObject {
    Q_OBJECT
private slots:
    void readsBackWithOtherTools();
    void sizeIsTheExactFileSize();
    void tailAfterTheLastWholePieceArrives_data();
    void tailAfterTheLastWholePieceArrives();
    void imageModeFollowsUmask_data();
    void imageModeFollowsUmask();
    void refusesNamesThatWouldBeCut_data();
    void refusesNamesThatWouldBeCut();
    void refusesNamesEqualButForCase();
    void listsFirstFiveOfEachKind();
    void longestNamesAndPathsArrive();
    void listsFirstFewOffendersAndCount();
    void sectorsCountAgainstCapacity();
    void refusesOutputInsideFolder_data();
    void refusesOutputInsideFolder();
    void cancelLeavesNothing();
    void fullDiskLeavesNothing();
    void fileChangedMeanwhileIsNoImage();
    void fileCutWhileItIsReadIsNoImage();
    void killedWriteLeavesOnlyATemporary();
    void linkAtTheOutputIsReplacedNotFollowed();
    void linkBackUpIsNotEnteredAgain();
    void missingFolderAndBadLabelRefused();
    void streamHoldsTheFileBytes();
    void clonedFilesHoldTheirBytes();
    void sameFolderGivesTheSameBytes();
    void onlyTheVolumeDatesFollowTheClock();
    void namesEqualInNfcRefused();
    void everyLeftoverImageTemporaryCleared();
};

void TestDiscImage::readsBackWithOtherTools()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Диск");
    // The sizes sit around the 2048-byte sector: none at all, exactly one, and 4097, which is two
    // sectors and one byte.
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
    // Progress must count the whole image, descriptors and padding included, not just the bytes of
    // the files.
    QCOMPARE(progress.snapshot().bytesDone, image.size());

    // Joliet, as Windows reads it: Cyrillic names whole, AutoRun.inf at the root, every byte.
    const QStringList joliet = isoread::jolietPaths(output);
    for (auto it = files.begin(); it != files.end(); ++it) {
        QVERIFY2(joliet.contains(u'/' + it.key()), qPrintable(it.key() + " not in " + joliet.join(", ")));
        QCOMPARE(isoread::jolietFile(output, u'/' + it.key()), it.value());
    }
    QCOMPARE(isoread::jolietFile(output, "/AutoRun.inf").size(), 44);
    QCOMPARE(isoread::jolietVolumeId(output), QString("Мой disk 2026"));
    // Three Cyrillic letters and a space give four underscores, the lower case is raised and the
    // second space gives the fifth underscore.
    QCOMPARE(isoread::primaryVolumeId(output), QString("____DISK_2026"));

    // Rock Ridge, as Linux reads it: the whole tree, file for file.
    const QString extracted = dir.filePath("out");
    QVERIFY(isoread::extractAll(output, extracted));
    for (auto it = files.begin(); it != files.end(); ++it)
        QCOMPARE(readBytes(extracted + u'/' + it.key()), it.value());
    // The loop above proves that no file is missing; this count proves that there is none too
    // many.
    QDirIterator all(extracted, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int count = 0;
    while (all.hasNext()) {
        all.next();
        ++count;
    }
    QCOMPARE(count, files.size());
    // No temporary is left beside the finished image.
    QCOMPARE(entriesBeside(output), (QStringList{"disc.iso", "out", "Диск"}));
}

void TestDiscImage::sizeIsTheExactFileSize()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    // Content and size both follow from i, so any file can be checked later without keeping it:
    // p39.exe lies in Cat3, as 39 % 4 is 3, and has 39001 bytes made with seed 39.
    for (int i = 0; i < 40; ++i)
        makeFile(folder + QStringLiteral("/Cat%1/Prog/p%2.exe").arg(i % 4).arg(i), randomBytes(i * 1000 + 1, quint32(i)));
    const DiscImage image = DiscImage::build(folder, "Disc");
    QCOMPARE(image.size() % 2048, 0);
    // The first stream is the one made for the size; a second is made anew: both whole.
    for (const QString name : {"first.iso", "second.iso"}) {
        const QString output = dir.filePath(name);
        Progress progress;
        writeImageFile(image, output, progress);
        QCOMPARE(QFileInfo(output).size(), image.size());
        QCOMPARE(isoread::jolietFile(output, "/Cat3/Prog/p39.exe"), randomBytes(39 * 1000 + 1, 39));
    }
}

void TestDiscImage::tailAfterTheLastWholePieceArrives_data()
{
    QTest::addColumn<qint64>("sectorsPast"); // the image's size past a multiple of the piece
    // 0 ends the image exactly on a piece, where no tail is left to copy; the other rows leave a
    // short last piece of one sector up to 32.
    for (const qint64 past : {0, 1, 2, 31, 32})
        QTest::addRow("%lld sectors past", past) << past;
}

void TestDiscImage::tailAfterTheLastWholePieceArrives()
{
    QFETCH(qint64, sectorsPast);
    constexpr qint64 sector = 2048;
    // 1048576 / 2048 = 512 sectors.
    const qint64 piece = (1 << 20) / sector; // the piece of a large read
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    const QString name = "/Games/tail.bin";
    // The file's data comes last: each sector more of it is one sector more of the image.
    makeFile(folder + name, randomBytes(1));
    // Measured with one byte in the file, which already takes one data sector; the extra sectors
    // below are counted on top of it.
    const qint64 base = DiscImage::build(folder, "Disc").size() / sector;
    // C++ keeps the sign in a remainder, hence the second one. With a base of 200 and one sector
    // past: (1 - 200) % 512 = -199, plus 512 is 313, and one more piece gives 825. The image then
    // has 1025 sectors, 2 * 512 + 1. The added piece also keeps the file above 1 MB in every row.
    const qint64 extra = ((sectorsPast - base) % piece + piece) % piece + piece;
    // extra * 2048 + 1 bytes need extra + 1 sectors, the one that was there before and the new
    // ones.
    const QByteArray contents = randomBytes(extra * sector + 1, quint32(sectorsPast));
    makeFile(folder + name, contents);

    const DiscImage image = DiscImage::build(folder, "Disc");
    // Confirms that the sum above hit the wanted tail; without it the rows could all be testing
    // the same case.
    QCOMPARE(image.size() / sector % piece, sectorsPast);
    const QString output = dir.filePath("disc.iso");
    Progress progress;
    writeImageFile(image, output, progress);
    QCOMPARE(QFileInfo(output).size(), image.size());
    // The size the image states about itself must be the size of the file, or a reader would miss
    // the tail.
    QCOMPARE(isoread::volumeBytes(output), image.size());
    QCOMPARE(isoread::jolietFile(output, name), contents);
}

void TestDiscImage::imageModeFollowsUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    // The modes are 0666 without the masked bits: 0666 & ~027 = 0640.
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
    // The mask belongs to the whole process, so the guard puts it back even when a check below
    // returns early.
    const mode_t before = ::umask(mode_t(mask));
    const auto restore = qScopeGuard([&] { ::umask(before); });
    Progress progress;
    writeImageFile(image, dir.filePath("disc.iso"), progress);
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(dir.filePath("disc.iso")).constData(), &st) == 0);
    // Drops the file type bits from st_mode, leaving permissions, set-id and sticky bits.
    QCOMPARE(int(st.st_mode & 07777), mode);
    // Reading it did not change it.
    QCOMPARE(int(::umask(before)), mask);
    ::umask(mode_t(mask));
}

void TestDiscImage::refusesNamesThatWouldBeCut_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("heading");

    // 100 characters and ".exe" make 104, one above the limit; longestNamesAndPathsArrive() covers
    // the other side with 103.
    QTest::newRow("name of 104") << QString(104, u'n') + ".exe"
                                 << "Имена длиннее 103";
    // The limit counts characters: in UTF-8 this name would have 204 bytes, yet the same heading
    // is expected.
    QTest::newRow("cyrillic name of 104") << QString(100, u'ж') + ".exe"
                                          << "Имена длиннее 103";
    // 121 characters: 242 bytes in Joliet.
    QTest::newRow("path of 121") << QString(50, u'd') + u'/' + QString(50, u'д') + u'/' + QString(15, u'f') + ".exe"
                                 << "Пути длиннее 120";
    QTest::newRow("colon") << "Games/a:b.exe"
                           << "Имена со знаками";
    for (const char *name : {"lt<x", "gt>x", "pipe|x", "quote\"x", "star*x", "semi;x"})
        QTest::newRow(name) << QStringLiteral("Games/%1").arg(name) << "Имена со знаками";
    // The dot or space must be caught at the end of a folder's name as well as a file's, hence the
    // third row of this kind.
    QTest::newRow("trailing dot") << "Games/trail."
                                  << "точкой или пробелом в конце";
    QTest::newRow("trailing space") << "Games/trail "
                                    << "точкой или пробелом в конце";
    QTest::newRow("trailing dot of a folder") << "Tools./x.exe"
                                              << "точкой или пробелом в конце";
    // A device name is one in any letter case and with any extension, so "aux.txt" is refused as
    // "CON" is.
    for (const char *name : {"CON", "NUL", "COM1", "aux.txt", "con.txt", "LPT9.log", "CONIN$"})
        QTest::newRow(name) << QStringLiteral("Games/%1").arg(name) << "Имена устройств Windows";
}

void TestDiscImage::refusesNamesThatWouldBeCut()
{
    QFETCH(QString, path);
    QFETCH(QString, heading);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    // A second file with a good name: one bad name must be enough to refuse the folder.
    makeFile(folder + "/ok.exe", "MZ");
    makeFile(folder + u'/' + path, "MZ");
    const QString output = dir.filePath("disc.iso");

    Progress progress;
    // Building and writing are wrapped together, so the test does not depend on which of the two
    // refuses.
    const QString message = refusal([&] { writeImageFile(DiscImage::build(folder, "Disc"), output, progress); });
    const QString reported = path.endsWith("/x.exe") ? path.chopped(6) : path; // the folder, not below it
    QVERIFY2(message.contains(heading) && message.contains(reported), qPrintable(message));
    QVERIFY(!QFile::exists(output));
}

// On Windows one of two names that differ only in letter case hides the other.
void TestDiscImage::refusesNamesEqualButForCase()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/a.txt", "a");
    makeFile(folder + "/A.TXT", "A");
    makeFile(folder + "/Dir/x.exe", "MZ");
    makeFile(folder + "/dir/y.exe", "MZ");
    makeFile(folder + QStringLiteral("/Игры/ёлка.exe"), "MZ");
    makeFile(folder + QStringLiteral("/Игры/ЁЛКА.EXE"), "MZ");
    makeFile(folder + QStringLiteral("/ИГРЫ/z.exe"), "MZ");
    makeFile(folder + "/Games/x.exe", "MZ"); // alone in its folder: fine
    makeFile(folder + "/games.exe", "MZ");   // not the same name as Games
    const QString message = refusal([&] { DiscImage::build(folder, "Disc"); });
    QVERIFY2(message.contains("совпадают без учёта регистра"), qPrintable(message));
    for (const QString &name : {QStringLiteral("a.txt"), QStringLiteral("A.TXT"), QStringLiteral("Dir"),
                                QStringLiteral("dir"), QStringLiteral("Игры"), QStringLiteral("ИГРЫ"),
                                QStringLiteral("Игры/ёлка.exe"), QStringLiteral("Игры/ЁЛКА.EXE")})
        QVERIFY2(message.contains(name), qPrintable(name));
    // Four pairs: a.txt, Dir, Игры and ёлка.exe. The files inside the two spellings of a folder
    // have different names and add none.
    QVERIFY2(message.contains("(всего: 4)"), qPrintable(message));
    // The search is case-sensitive, so both spellings used in the folder are looked for.
    QVERIFY(!message.contains("Games"));
    QVERIFY(!message.contains("games.exe"));
}

// Each kind lists its first five, and how many there are.
void TestDiscImage::listsFirstFiveOfEachKind()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    // Seven device names and seven pairs that differ only in case, two more of each kind than the
    // message may list.
    for (int i = 1; i <= 7; ++i) {
        makeFile(folder + QStringLiteral("/COM%1").arg(i), "x");
        makeFile(folder + QStringLiteral("/s%1.txt").arg(i), "x");
        makeFile(folder + QStringLiteral("/S%1.TXT").arg(i), "x");
    }
    const QString message = refusal([&] { DiscImage::build(folder, "Disc"); });
    const QStringList kinds = message.split(QStringLiteral("\n\n"));
    // An empty line separates the parts of the message, so each kind can be looked at alone.
    QCOMPARE(kinds.size(), 3); // the heading, devices, same names
    for (const QString &kind : kinds.mid(1)) {
        // Eight lines have seven line ends, as the last line, the count, has none.
        QCOMPARE(kind.count(u'\n'), 1 + 5 + 1); // the heading, five, "…", the count
        QVERIFY2(kind.endsWith("(всего: 7)"), qPrintable(kind));
    }
}

void TestDiscImage::longestNamesAndPathsArrive()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    const QString longName = QString(99, u'щ') + ".exe"; // 103
    // The two folders and their slashes take 102 characters, so 120 - 102 - 4 leaves 14 for the
    // file's name before ".txt".
    QString deep = QString(50, u'd') + u'/' + QString(50, u'е') + u'/';
    deep += QString(120 - deep.size() - 4, u'f') + ".txt";
    // Guards the arithmetic: a shorter path would still arrive and the limit would go untested.
    QCOMPARE(deep.size(), 120);
    makeFile(folder + u'/' + longName, "long");
    makeFile(folder + u'/' + deep, "deep");
    const QString output = dir.filePath("disc.iso");
    Progress progress;
    writeImageFile(DiscImage::build(folder, "Disc"), output, progress);
    QCOMPARE(isoread::jolietFile(output, u'/' + longName), QByteArray("long"));
    QCOMPARE(isoread::jolietFile(output, u'/' + deep), QByteArray("deep"));
}

void TestDiscImage::listsFirstFewOffendersAndCount()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    // 110 characters plus number and extension are well over 103, and the number keeps the names
    // apart.
    for (int i = 0; i < 12; ++i)
        makeFile(folder + QStringLiteral("/%1%2.exe").arg(QString(110, u'x')).arg(i), "MZ");
    const QString message = refusal([&] { DiscImage::build(folder, "Disc"); });
    // Each listed offender brings one ".exe", so this counts the names shown; the total stands in
    // the next check.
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
    // 600 * 2048 = 1228800 bytes for the data alone, before descriptors and directories.
    QVERIFY(image.size() > 600 * 2048);
    QVERIFY(!refusal([&] { checkCapacity(image.size(), capacityBytes(1)); }).isEmpty());
    QVERIFY(refusal([&] { checkCapacity(image.size(), capacityBytes(2)); }).isEmpty());
}

void TestDiscImage::refusesOutputInsideFolder_data()
{
    QTest::addColumn<QString>("output"); // relative to the temporary folder
    QTest::addColumn<bool>("refused");

    QTest::newRow("in the folder") << "Disc/disc.iso" << true;
    QTest::newRow("below it") << "Disc/Games/disc.iso" << true;
    // The link leads into the source folder, so the comparison has to be made on resolved paths,
    // not on the text of the name.
    QTest::newRow("through a link") << "link/disc.iso" << true;
    QTest::newRow("the folder itself") << "Disc" << true;
    QTest::newRow("beside it") << "disc.iso" << false;
    // "Disc2" begins with "Disc" but lies beside it; a bare prefix comparison would refuse this
    // row.
    QTest::newRow("a name that starts alike") << "Disc2/disc.iso" << false;
    // Refused although it is outside the folder: there is no place to write the image to.
    QTest::newRow("no such folder") << "nowhere/disc.iso" << true;
}

void TestDiscImage::refusesOutputInsideFolder()
{
    QFETCH(QString, output);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Disc/Games");
    QDir(dir.path()).mkpath("Disc2");
    QVERIFY(QFile::link(dir.filePath("Disc"), dir.filePath("link")));
    // Only the check is called, so nothing is written in any row, including the one that names the
    // folder itself.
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
    // Stays false if the write runs to its end, so a cancel that is ignored fails the test rather
    // than passing unnoticed.
    bool cancelled = false;
    try {
        writeImageFile(image, output, progress);
    } catch (const DiscCancelled &) {
        cancelled = true;
    }
    QVERIFY(cancelled);
    // The old image can only survive if the new one is written under another name and takes its
    // place after the last byte.
    QCOMPARE(readBytes(output), QByteArray("an earlier image"));
    QCOMPARE(entriesBeside(output), QStringList{"disc.iso"});
}

void TestDiscImage::fullDiskLeavesNothing()
{
    QTemporaryDir dir;
    const QString small = dir.filePath("small");
    QDir().mkpath(small);
    // Three million bytes go to a file system of one megabyte, so space must run out during the
    // write.
    if (mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP("this machine cannot mount a small tmpfs here (needs root and mount rights)");
    // Declared after dir, so it runs first: the file system is unmounted before the temporary
    // directory is removed.
    const auto unmount = qScopeGuard([&] { umount(QFile::encodeName(small).constData()); });

    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/big.bin", randomBytes(3'000'000, 9));
    const QString output = small + "/disc.iso";
    Progress progress;
    const QString message = refusal([&] { writeImageFile(DiscImage::build(folder, "Disc"), output, progress); });
    QVERIFY2(message.contains("не хватает места"), qPrintable(message));
    // Taken before the guard unmounts, so this lists the small file system itself.
    QCOMPARE(entriesBeside(output), QStringList());
}

void TestDiscImage::fileChangedMeanwhileIsNoImage()
{
    // A file that shrank since the walk leaves zeros in its place; that image would be wrong.
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/a.bin", randomBytes(8'000'000, 5)); // more than the stream buffers ahead
    const QString output = dir.filePath("out/disc.iso");
    QDir().mkpath(dir.filePath("out"));
    const DiscImage image = DiscImage::build(folder, "Disc");
    // After the walk and before the write: the image was laid out for 8000000 bytes and finds 10.
    QVERIFY(QFile::resize(folder + "/a.bin", 10));
    Progress progress;
    const QString message = refusal([&] { writeImageFile(image, output, progress); });
    QVERIFY2(message.contains(QStringLiteral("изменились")) && message.contains("a.bin"), qPrintable(message));
    QCOMPARE(entriesBeside(output), QStringList());
}

void TestDiscImage::fileCutWhileItIsReadIsNoImage()
{
    // Cut while it is copied: the missing end would be zeros; only the file's size now tells.
    struct CuttingProgress : Progress {
        // The file to cut; empty once it has been cut, or when there is nothing to do.
        QString file;
        void addBytes(qint64 bytes) override
        {
            Progress::addBytes(bytes);
            // std::exchange hands over the path and clears it in one step, so the cut happens at
            // the first report of progress and not again. One megabyte of the 8000000 bytes
            // remains.
            if (!file.isEmpty())
                QFile::resize(std::exchange(file, QString()), 1 << 20);
        }
    };
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/a.bin", randomBytes(8'000'000, 5));
    const QString output = dir.filePath("out/disc.iso");
    QDir().mkpath(dir.filePath("out"));
    const DiscImage image = DiscImage::build(folder, "Disc");
    CuttingProgress progress;
    // Set only now, so the walk in build() still saw the full size and its check cannot be what
    // refuses.
    progress.file = folder + "/a.bin";
    const QString message = refusal([&] { writeImageFile(image, output, progress); });
    QVERIFY2(message.contains(QStringLiteral("изменились")) && message.contains("a.bin"), qPrintable(message));
    QCOMPARE(entriesBeside(output), QStringList());
}

void TestDiscImage::killedWriteLeavesOnlyATemporary()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/big.bin", randomBytes(4'000'000, 7));
    const QString output = dir.filePath("out/k.iso");
    makeFile(dir.filePath("out/.k.iso.abc123"), "the user's"); // only like a temporary
    {
        // The helper's life ends with this block, so the listing below shows what an interrupted
        // write leaves behind.
        StoppedProcess writing({"image", folder, output, QString::number(1 << 20)});
        QVERIFY(writing.stopped());
    }
    QStringList left = entriesBeside(output);
    // The user's file and one temporary; k.iso itself must not exist yet.
    QCOMPARE(left.size(), 2);
    left.removeOne(".k.iso.abc123");
    // The name has to be recognised by the rule that the cleaning relies on, or the leftover would
    // stay for good.
    QVERIFY2(tempfile::isTemporaryOf(QFile::encodeName(left[0]).toStdString(), "k.iso"), qPrintable(left[0]));

    // The next write of that image takes the leftover away.
    Progress progress;
    writeImageFile(DiscImage::build(folder, "Disc"), output, progress);
    QCOMPARE(entriesBeside(output), (QStringList{".k.iso.abc123", "k.iso"}));
}

void TestDiscImage::linkAtTheOutputIsReplacedNotFollowed()
{
    // As another user of a shared folder could put one where the image is to go.
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/a.txt", "a");
    makeFile(dir.filePath("victim"), "someone's file");
    QDir().mkpath(dir.filePath("shared"));
    QVERIFY(QFile::link(dir.filePath("victim"), dir.filePath("shared/k.iso")));
    Progress progress;
    // Opening the output path for writing would go through the link and overwrite the victim;
    // replacing the directory entry touches only the link.
    writeImageFile(DiscImage::build(folder, "Disc"), dir.filePath("shared/k.iso"), progress);
    QCOMPARE(readBytes(dir.filePath("victim")), QByteArray("someone's file"));
    // The link must be gone, with a real image in its place, not merely left alone.
    QVERIFY(!QFileInfo(dir.filePath("shared/k.iso")).isSymLink());
    QCOMPARE(isoread::jolietFile(dir.filePath("shared/k.iso"), "/a.txt"), QByteArray("a"));
}

void TestDiscImage::linkBackUpIsNotEnteredAgain()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/Games/game.exe", "MZ");
    QVERIFY(QFile::link(folder, folder + "/Games/up"));
    const DiscImage image = DiscImage::build(folder, "Disc");
    // Following the link would find game.exe again below "Games/up", so a count of one proves that
    // it was neither entered nor taken for a file.
    QCOMPARE(image.fileCount(), qint64(1));
}

void TestDiscImage::missingFolderAndBadLabelRefused()
{
    QTemporaryDir dir;
    QVERIFY(refusal([&] { DiscImage::build(dir.filePath("none"), "Disc"); }).contains("не найдена"));
    QDir().mkpath(dir.filePath("Disc"));
    // One character too many: the label field of the Joliet descriptor has 32 bytes, which is 16
    // characters of two bytes.
    QVERIFY(!refusal([&] { DiscImage::build(dir.filePath("Disc"), QString(17, u'a')); }).isEmpty());
}

// What a burner reads, in pieces of any size, is byte for byte the image file: the file's parts
// that were never written (holes, sector ends) and the stream's zeros agree.
void TestDiscImage::streamHoldsTheFileBytes()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/AutoRun.inf", autoRunInf);
    makeFile(folder + "/empty.txt", QByteArray());
    for (int i = 0; i < 150; ++i) // a folder of several sectors, with continuation areas
        makeFile(folder + QStringLiteral("/Много/%1 %2.bin").arg(QString(80, u'ж')).arg(i),
                 randomBytes(i * 37, quint32(i)));
    {
        QFile sparse(folder + "/sparse.bin"); // holes the file write skips and the stream reads
        // 24 MB of which only six bytes in the middle are written; the rest has no data on disk
        // and reads as zeros.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(24) << 20));
        QVERIFY(sparse.seek(qint64(12) << 20) && sparse.write("middle") == 6);
    }
    const DiscImage image = DiscImage::build(folder, "Disc");
    Progress progress;
    writeImageFile(image, dir.filePath("disc.iso"), progress);
    const QByteArray written = readBytes(dir.filePath("disc.iso"));
    QCOMPARE(qint64(written.size()), image.size());

    const auto stream = image.openStream();
    QByteArray streamed;
    // 7777 is no multiple of the 2048-byte sector, so reads start and stop in the middle of
    // sectors and cross from one file into the next.
    QByteArray piece(7777, Qt::Uninitialized);
    for (;;) {
        const auto n = stream->read(reinterpret_cast<unsigned char *>(piece.data()), uint64_t(piece.size()));
        streamed += piece.left(qsizetype(n));
        // A short read marks the end. If the image were an exact multiple of the piece, one more
        // read would bring 0 bytes and end the loop just the same.
        if (n < uint64_t(piece.size()))
            break;
    }
    // The sizes go first because a difference there prints two numbers, while the comparison of
    // the contents can only say that they differ.
    QCOMPARE(streamed.size(), written.size());
    QVERIFY(streamed == written);
    // None of the source files may be reported as changed, as nothing touched them.
    QVERIFY(stream->changed().empty());
}

// On a file system that shares blocks (XFS with reflinks), files at 4 KB places are cloned into
// the image: their last block, past the file's end, must still read as zeros, and the file
// after one must not be overwritten by it.
void TestDiscImage::clonedFilesHoldTheirBytes()
{
    QTemporaryDir dir;
    const QString disk = dir.filePath("xfs.img");
    const QString mounted = dir.filePath("mnt");
    // An empty file of 320 MB serves as the disk; it takes up real space only as the file system
    // inside is written.
    QVERIFY(QFile(disk).open(QIODevice::WriteOnly) && QFile::resize(disk, qint64(320) << 20));
    QDir().mkpath(mounted);
    QProcess make;
    make.start("mkfs.xfs", {"-q", "-m", "reflink=1", disk});
    if (!make.waitForFinished() || make.exitStatus() != QProcess::NormalExit || make.exitCode() != 0)
        QSKIP("no mkfs.xfs here (scripts/setup.sh installs xfsprogs)");
    QProcess mounting;
    mounting.start("mount", {"-o", "loop", disk, mounted});
    if (!mounting.waitForFinished() || mounting.exitCode() != 0)
        QSKIP("this machine cannot mount a loop device here (needs root)");
    // Runs before dir is cleaned up, as a mounted folder could not be removed.
    const auto unmount = qScopeGuard([&] { umount(QFile::encodeName(mounted).constData()); });

    // Source and image lie on the same mount, since blocks can be shared only within one file
    // system.
    const QString folder = mounted + "/Disc";
    // 1500001 bytes are 366 blocks of 4096 and 865 bytes over. Each further file adds half a
    // block, so the ends alternate between 865 and 2913 bytes into the last block.
    for (int i = 0; i < 6; ++i) // odd sizes: some end inside a 4 KB block, some in a sector
        makeFile(folder + QStringLiteral("/f%1.bin").arg(i), randomBytes((1500001 + i * 2048), quint32(i)));
    const DiscImage image = DiscImage::build(folder, "Disc");
    Progress progress;
    writeImageFile(image, mounted + "/disc.iso", progress);

    QProcess extents;
    extents.start("filefrag", {"-v", mounted + "/disc.iso"});
    QVERIFY(extents.waitForFinished());
    // Without this the test would also pass when everything was copied in the ordinary way and the
    // case in question never came up.
    QVERIFY2(extents.readAllStandardOutput().contains("shared"), "no block of the image is shared with a file");
    const QByteArray written = readBytes(mounted + "/disc.iso");
    const auto stream = image.openStream();
    QByteArray streamed(written.size(), Qt::Uninitialized);
    // Asked for the whole image at once, the stream must fill the buffer in a single call.
    QCOMPARE(stream->read(reinterpret_cast<unsigned char *>(streamed.data()), uint64_t(streamed.size())),
             uint64_t(written.size()));
    QVERIFY(streamed == written);
}

// Reproducible: the folder's files and times decide every byte, not the order a listing has,
// the inodes, or when the image is written.
void TestDiscImage::sameFolderGivesTheSameBytes()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/AutoRun.inf", autoRunInf);
    for (int i = 0; i < 30; ++i)
        makeFile(folder + QStringLiteral("/Игры/Программа %1/p%2.exe").arg(i % 3).arg(i),
                 randomBytes(i * 500, quint32(i)));
    // An empty folder has no file to stand for it, so its own record must come out the same as
    // well.
    QDir().mkpath(folder + "/Пусто");
    // Fixes the clock for both images, so the moment of writing cannot cause a difference.
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
    const auto restore = qScopeGuard([] { qunsetenv("SOURCE_DATE_EPOCH"); });

    Progress progress;
    writeImageFile(DiscImage::build(folder, "Disc"), dir.filePath("one.iso"), progress);
    QProcess copy; // the same files and times, other inodes, made in another order
    // "-a" keeps the file times, which are part of the image; with new times the two could not be
    // equal.
    copy.start("cp", {"-a", folder, dir.filePath("Copy")});
    QVERIFY(copy.waitForFinished() && copy.exitCode() == 0);
    writeImageFile(DiscImage::build(dir.filePath("Copy"), "Disc"), dir.filePath("two.iso"), progress);
    QCOMPARE(readBytes(dir.filePath("two.iso")), readBytes(dir.filePath("one.iso")));

    QProcess info;
    info.start("xorriso", {"-indev", dir.filePath("one.iso"), "-pvd_info"});
    QVERIFY(info.waitForFinished());
    const QByteArray told = info.readAllStandardOutput();
    // 1700000000 seconds are 2023-11-14 22:13:20 UTC, followed by "00" for the hundredths.
    QVERIFY2(told.contains("Creation Time: 2023111422132000") && told.contains("Modif. Time  : 2023111422132000"),
             told.constData());
}

// Without SOURCE_DATE_EPOCH two images of one folder differ in the volume descriptors' dates
// alone: creation and modification, in the primary and the Joliet descriptor.
void TestDiscImage::onlyTheVolumeDatesFollowTheClock()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/Игры/a.exe", randomBytes(5000, 1));
    const auto restore = qScopeGuard([] { qunsetenv("SOURCE_DATE_EPOCH"); });
    Progress progress;
    qputenv("SOURCE_DATE_EPOCH", "1000000000");
    writeImageFile(DiscImage::build(folder, "Disc"), dir.filePath("one.iso"), progress);
    // The folder is not touched between the two builds, so this variable is the one input that
    // changes.
    qputenv("SOURCE_DATE_EPOCH", "1999999999");
    writeImageFile(DiscImage::build(folder, "Disc"), dir.filePath("two.iso"), progress);
    const QByteArray one = readBytes(dir.filePath("one.iso"));
    const QByteArray two = readBytes(dir.filePath("two.iso"));
    QCOMPARE(one.size(), two.size());
    int differing = 0;
    for (qsizetype i = 0; i < one.size(); ++i) {
        if (one[i] == two[i])
            continue;
        ++differing;
        const qsizetype sector = i / 2048;
        const qsizetype at = i % 2048;
        // Sector 16 holds the primary and 17 the Joliet descriptor. Their two dates of 17 bytes
        // fill 813 to 829 and 830 to 846.
        QVERIFY2((sector == 16 || sector == 17) && at >= 813 && at < 847, qPrintable(QString::number(i)));
    }
    // Two identical images would pass the loop; at least one differing byte shows that the dates
    // do follow the variable.
    QVERIFY(differing > 0);
}

// "й" written as one character and as "и" with its breve are one name to Windows' lookup.
void TestDiscImage::namesEqualInNfcRefused()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    const QString composed = QStringLiteral("мой.txt");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    // Makes sure that the folder really gets two entries; otherwise the second makeFile() would
    // overwrite the first.
    QVERIFY(composed != decomposed);
    makeFile(folder + u'/' + composed, "NFC");
    makeFile(folder + u'/' + decomposed, "NFD");
    makeFile(folder + "/Игры/" + decomposed, "alone in its folder: fine");
    const QString message = refusal([&] { DiscImage::build(folder, "Disc"); });
    // Either name may come first in the pair, so both orders are accepted.
    const bool both = message.contains(composed + " = " + decomposed) || message.contains(decomposed + " = " + composed);
    QVERIFY2(message.contains("совпадают") && both, qPrintable(message));
    // The file in "Игры" has no partner in its own folder, so one clash is the right total.
    QVERIFY2(message.contains("(всего: 1)"), qPrintable(message));
}

// A killed write of another image left its temporary in the folder: the next image written
// there takes it away too; what only looks like one stays.
void TestDiscImage::everyLeftoverImageTemporaryCleared()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    makeFile(folder + "/big.bin", randomBytes(4'000'000, 7));
    QDir().mkpath(dir.filePath("out"));
    {
        // Writes other.iso, while the next image is k.iso, so cleaning only by the new image's own
        // name would leave this temporary.
        StoppedProcess writing({"image", folder, dir.filePath("out/other.iso"), QString::number(1 << 20)});
        QVERIFY(writing.stopped());
    }
    makeFile(dir.filePath("out/.x.iso.quenlo-12345.tmp"), "the user's"); // not of the scheme
    // The interrupted write's temporary and the user's file, so there is something to clear and
    // something to spare.
    QCOMPARE(entriesBeside(dir.filePath("out/k.iso")).size(), 2);
    Progress progress;
    writeImageFile(DiscImage::build(folder, "Disc"), dir.filePath("out/k.iso"), progress);
    QCOMPARE(entriesBeside(dir.filePath("out/k.iso")), (QStringList{".x.iso.quenlo-12345.tmp", "k.iso"}));
}

// Runs the tests with a core application and no window system. The moc output must follow in this
// file, because the class is declared here and in no header.
QTEST_GUILESS_MAIN(TestDiscImage)
#include "tst_disc_image.moc"
