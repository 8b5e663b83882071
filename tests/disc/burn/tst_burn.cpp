// Burning on libburn's stdio: pseudo-drive: a file stands in for the disc, so the whole road runs
// without hardware.
#include "base/error.h"
#include "burnfixture.h"
#include "disc/burn/burndrive.h"
#include "disc/burn/burnmedium.h"
#include "disc/burn/burnmessages.h"
#include "disc/burn/burnwriter.h"
#include "disc/burn/checksumsource.h"
#include "disc/burn/imagesource.h"
#include "disc/discimage.h"
#include "progress/progress.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include "disc/burn/libburnapi.h"

using namespace quenlo;
using namespace quenlo::disc;
using namespace quenlo::testing;

namespace {

QByteArray checksum(const QByteArray &bytes)
{
    return Checksum::of(bytes);
}

QString stdio(const QString &path)
{
    return QStringLiteral("stdio:") + path;
}

// Waits (up to a minute) for a condition that another thread makes true.
template <typename Condition>
bool eventually(Condition condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        // A timeout is returned and not reported as a failure here, so the caller can first
        // release the held stream and end the burn.
        if (waited.elapsed() > 60000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Passes `inner` through and calls `act` once, on the burn's own thread, when the burn has taken
// `at` bytes: a change made there is a change in the middle of the burn.
struct Midway {
    // Owned by the wrapper: freeing the outer source frees this one too.
    burn::burn_source *inner;
    qint64 at;
    std::function<void()> act;
    qint64 passed = 0;
};

int midwayRead(burn::burn_source *source, unsigned char *buffer, int size)
{
    auto &m = *static_cast<Midway *>(source->data);
    // The action runs before the read that follows the first `at` bytes. With at = 1048576 and
    // reads of 2048 bytes, 512 reads pass and the 513th triggers it. std::exchange empties the
    // function before it is called, so it cannot run twice.
    if (m.act && m.passed >= m.at)
        std::exchange(m.act, {})();
    // A libburn source offers its bytes through read or through read_xt, depending on its version,
    // so the wrapper has to accept both kinds.
    const int got = m.inner->read ? m.inner->read(m.inner, buffer, size) : m.inner->read_xt(m.inner, buffer, size);
    // Zero means the end and a negative value an error; neither may change the count.
    if (got > 0)
        m.passed += got;
    return got;
}

// Takes over the caller's reference to `inner`, which must not be freed separately. Sizes are
// asked of and set on the inner source, so the wrapper keeps no size of its own that could
// disagree.
burn::burn_source *midwaySource(burn::burn_source *inner, qint64 at, std::function<void()> act)
{
    auto *source = static_cast<burn::burn_source *>(calloc(1, sizeof(burn::burn_source)));
    source->refcount = 1;
    // Version 1 together with a null read, left so by calloc, tells libburn to call read_xt.
    source->version = 1;
    source->read_xt = midwayRead;
    source->get_size = [](burn::burn_source *s) {
        auto *in = static_cast<Midway *>(s->data)->inner;
        return in->get_size(in);
    };
    source->set_size = [](burn::burn_source *s, off_t size) {
        auto *in = static_cast<Midway *>(s->data)->inner;
        return in->set_size(in, size);
    };
    source->free_data = [](burn::burn_source *s) {
        auto *m = static_cast<Midway *>(s->data);
        quenlo::disc::libburn().source_free(m->inner);
        delete m;
    };
    source->data = new Midway{inner, at, std::move(act)};
    return source;
}

DriveInfo driveWith(MediumInfo::State state, bool erasable, qint64 freeBytes)
{
    DriveInfo drive;
    // The refusal texts in the decision table quote this address, and the profile names below as
    // well.
    drive.address = QStringLiteral("/dev/sr0");
    drive.medium.state = state;
    drive.medium.profile = erasable ? QStringLiteral("CD-RW") : QStringLiteral("CD-R");
    drive.medium.erasable = erasable;
    drive.medium.freeBytes = freeBytes;
    return drive;
}

} // namespace

class TestBurn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the other tests, so a missing tool is
        // reported once and by name.
        for (const char *tool : {"xorriso", "isoinfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is missing: run scripts/setup.sh").arg(QString::fromLatin1(tool))));
    }

    void decision_data()
    {
        QTest::addColumn<DriveInfo>("drive");
        QTest::addColumn<qint64>("image");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        using S = MediumInfo::State;
        const qint64 cd = 737280000;
        // An image of exactly the free size still fits.
        QTest::newRow("blank, fits") << driveWith(S::Blank, false, cd) << qint64(cd) << int(BurnStep::Write) << QString();
        QTest::newRow("rewritable with data")
            << driveWith(S::Full, true, cd) << qint64(1000) << int(BurnStep::AskToBlank) << QString();
        // With -1 the free space is unknown until the disc is blanked, so the size cannot be a
        // reason to refuse yet, and the question about blanking comes first.
        QTest::newRow("rewritable, size known after blanking only")
            << driveWith(S::Appendable, true, -1) << qint64(cd) << int(BurnStep::AskToBlank) << QString();
        // The image size is rounded up and the free space down: 737280001 bytes show as 738 and
        // 737280000 as 737. Rounding both the same way would print two equal numbers in a message
        // that says one is larger.
        QTest::newRow("one byte too many: both sizes, never equal")
            << driveWith(S::Blank, false, cd) << qint64(cd + 1) << int(BurnStep::Refuse)
            << QStringLiteral("Образ диска (738 МБ) больше свободного места на диске (737 МБ). Ничего не записано.");
        // When the size after blanking is known and too small, the refusal comes before the user
        // is asked to erase anything. Here 1500000 rounds up to 2 and 1000000 stays 1.
        QTest::newRow("rewritable, too small after blanking")
            << driveWith(S::Full, true, 1000000) << qint64(1500000) << int(BurnStep::Refuse)
            << QStringLiteral("Образ диска (2 МБ) больше свободного места на диске (1 МБ). Ничего не записано.");
        QTest::newRow("no disc")
            << driveWith(S::None, false, 0) << qint64(1) << int(BurnStep::Refuse)
            << QStringLiteral("В приводе /dev/sr0 нет диска. Вставьте чистый диск CD-R, CD-RW, DVD±R или DVD±RW.");
        QTest::newRow("closed CD-R")
            << driveWith(S::Full, false, 0) << qint64(1) << int(BurnStep::Refuse)
            << QStringLiteral(
                   "Диск CD-R в приводе /dev/sr0 нельзя записать. Вставьте чистый или перезаписываемый диск.");
        QTest::newRow("appendable CD-R")
            << driveWith(S::Appendable, false, cd) << qint64(1) << int(BurnStep::Refuse)
            << QStringLiteral(
                   "Диск CD-R в приводе /dev/sr0 нельзя записать. Вставьте чистый или перезаписываемый диск.");
        // The medium alone would allow the write, being blank and large enough, so this row shows
        // that a drive's problem goes first and that its text becomes the refusal.
        DriveInfo locked = driveWith(S::Blank, false, cd);
        locked.problem = QStringLiteral("busy");
        QTest::newRow("drive with a problem") << locked << qint64(1) << int(BurnStep::Refuse) << QStringLiteral("busy");
    }

    void decision()
    {
        QFETCH(DriveInfo, drive);
        QFETCH(qint64, image);
        QFETCH(int, step);
        QFETCH(QString, message);
        const BurnDecision decision = decideBurn(drive, image);
        QCOMPARE(int(decision.step), step);
        QCOMPARE(decision.refusal, message);
    }

    void grabFailureTexts()
    {
        // Missing permission is something the user can mend, so the text has to name the drive,
        // the group and the command.
        const QString denied = grabFailureText(QStringLiteral("/dev/sr0"), EACCES, QString());
        QVERIFY(denied.contains(QStringLiteral("/dev/sr0")));
        QVERIFY(denied.contains(QStringLiteral("«cdrom»")));
        QVERIFY(denied.contains(QStringLiteral("adduser")));
        QVERIFY(grabFailureText(QStringLiteral("/dev/sr1"), EBUSY, QString())
                    .startsWith(QStringLiteral("Привод /dev/sr1 занят")));
        // With no errno to go by, the busy drive is recognised from libburn's own message.
        QVERIFY(grabFailureText(QStringLiteral("/dev/sr1"), 0, QStringLiteral("Cannot open busy device '/dev/sr1'"))
                    .startsWith(QStringLiteral("Привод /dev/sr1 занят")));
        QCOMPARE(speedText(0, true), QStringLiteral("максимальная"));
        // The flag decides what 1x means: 4234 / 24 is about 176 KB/s with true, while 11080 / 8
        // is 1385 KB/s with false. A speed of 0 stands for the maximum.
        QCOMPARE(speedText(4234, true), QStringLiteral("24x (4234 КБ/с)"));
        QCOMPARE(speedText(11080, false), QStringLiteral("8x (11080 КБ/с)"));
    }

    // libburn is loaded on first use: every function must be found, and a system without it (or
    // with something else under its name) gets a reason instead of a crash at the first call.
    void libraryLoading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem");
        QTest::newRow("the system's libburn") << QByteArray(kLibBurnFile) << QString();
        QTest::newRow("not installed") << QByteArray("libquenlo-absent.so.4") << QStringLiteral("libquenlo-absent.so.4");
        // libz loads without trouble but has none of libburn's functions, so the failure comes
        // from the symbol lookup and the problem names a function beginning with burn_.
        QTest::newRow("another library under the name") << QByteArray("libz.so.1") << QStringLiteral("burn_");
    }

    void libraryLoading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        const LoadedLibBurn loaded = loadLibBurn(file.constData());
        if (problem.isEmpty()) {
            QCOMPARE(loaded.problem, QString());
            QVERIFY(loaded.functions.initialize && loaded.functions.disc_write && loaded.functions.write_opts_free);
        } else {
            QVERIFY2(loaded.problem.contains(problem), qPrintable(loaded.problem));
            // The text for the user must carry the loader's reason as well as the name of the
            // package to install.
            const QString text = texts::libraryMissing(QString::fromLatin1(file), loaded.problem);
            QVERIFY(text.contains(loaded.problem));
            QVERIFY(text.contains(QStringLiteral("libburn4")));
        }
    }

    void scanListsThePointedDrives()
    {
        QTemporaryDir dir;
        const QString disc = dir.filePath(QStringLiteral("disc.iso"));
        // Neither file exists. The first could be created, as its folder is there; the second lies
        // in a folder that is missing, so that drive has to come back with a problem instead of
        // dropping out of the list.
        BurnDrives::setScanAddresses({stdio(disc), stdio(dir.filePath(QStringLiteral("missing/disc.iso")))});
        const QList<DriveInfo> drives = scanDrives();
        // The addresses are shared by the whole process. They are cleared before the first check,
        // because a failing QCOMPARE returns at once and would leave them set for later tests.
        BurnDrives::clearScanAddresses();

        QCOMPARE(drives.size(), 2);
        QCOMPARE(drives[0].address, stdio(disc));
        QVERIFY2(drives[0].problem.isEmpty(), qPrintable(drives[0].problem));
        QCOMPARE(drives[0].medium.state, MediumInfo::State::Blank);
        QVERIFY(drives[0].medium.freeBytes > 0);
        QVERIFY(drives[0].medium.readable);
        QCOMPARE(decideBurn(drives[0], 1000000).step, BurnStep::Write);
        QVERIFY(!QFile::exists(disc)); // looking writes nothing

        QVERIFY(drives[1].problem.startsWith(QStringLiteral("Привод stdio:")));
        // One byte would fit almost anywhere, so the refusal is due to the drive's problem and not
        // to the size.
        QCOMPARE(decideBurn(drives[1], 1).step, BurnStep::Refuse);
    }

    void writeThenVerify()
    {
        QTemporaryDir dir;
        // The odd 123 bytes keep the size from being a multiple of 2048, so the file's last sector
        // is only partly filled.
        const QByteArray program = randomBytes(3 * 1024 * 1024 + 123, 1);
        const QString image = makeIsoImage(dir.path(), QStringLiteral("QUENLO_TEST"),
                                           {{QStringLiteral("Games/Editor/editor.exe"), program},
                                            {QStringLiteral("Игры/Читать.txt"), QByteArray("Привет")},
                                            {QStringLiteral("AutoRun.inf"), QByteArray("[autorun]\r\n")}});
        QVERIFY(!image.isEmpty());
        const QByteArray imageBytes = readBytes(image);
        const QString disc = dir.filePath(QStringLiteral("disc.iso"));

        BurnDrive drive(stdio(disc));
        Progress progress;
        const QByteArray written = writeImage(drive, fileSource(image), imageBytes.size(), WriteSettings{}, progress);
        QCOMPARE(written, checksum(imageBytes));
        // The counts are taken before verifyImage, which is handed the same progress object.
        const auto snap = progress.snapshot();
        QCOMPARE(snap.bytesDone, qint64(imageBytes.size()));
        QCOMPARE(snap.bytesTotal, qint64(imageBytes.size()));

        const VerifyOutcome verified = verifyImage(drive, imageBytes.size(), written, progress);
        QVERIFY2(verified.ok(), qPrintable(verified.message));
        // Only the image's length is compared; the file behind the pseudo-drive may go on after
        // it.
        QCOMPARE(readBytes(disc).left(imageBytes.size()), imageBytes);

        // Independent readers see the files of the image on the "disc".
        const ToolRun listing =
            runTool(QStringLiteral("xorriso"), {QStringLiteral("-indev"), stdio(disc), QStringLiteral("-find"),
                                                QStringLiteral("/"), QStringLiteral("-type"), QStringLiteral("f")});
        QCOMPARE(listing.exitCode, 0);
        QVERIFY2(listing.output.contains(QStringLiteral("'/Игры/Читать.txt'")), qPrintable(listing.output));
        QVERIFY2(listing.output.contains(QStringLiteral("'/Games/Editor/editor.exe'")), qPrintable(listing.output));
        // The image holds two name trees, Rock Ridge and Joliet. The -J option makes isoinfo read
        // the Joliet one, which Windows uses.
        const ToolRun joliet =
            runTool(QStringLiteral("isoinfo"), {QStringLiteral("-J"), QStringLiteral("-f"), QStringLiteral("-i"), disc});
        QCOMPARE(joliet.exitCode, 0);
        QVERIFY2(joliet.output.contains(QStringLiteral("/AutoRun.inf")), qPrintable(joliet.output));
        // runTool would merge the error output into the file's bytes and decode them as text, so
        // the program is read from a QProcess directly.
        QProcess copy;
        copy.start(QStringLiteral("isoinfo"), {QStringLiteral("-J"), QStringLiteral("-i"), disc, QStringLiteral("-x"),
                                               QStringLiteral("/Games/Editor/editor.exe")});
        QVERIFY(copy.waitForFinished(60000));
        QCOMPARE(copy.readAllStandardOutput(), program);
    }

    // The stream fills what it can no longer read with zeros and carries on; the checksum is of
    // those zeros, so only the stream's own report tells.
    void fileTruncatedMidBurnIsAnError_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("open");
        QTest::newRow("truncated before it is read") << false << false;
        QTest::newRow("deleted before it is read") << true << false;
        QTest::newRow("truncated while it is read") << false << true;
    }

    void fileTruncatedMidBurnIsAnError()
    {
        QFETCH(bool, deleted);
        QFETCH(bool, open);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Disc"));
        const QString big = folder + QStringLiteral("/Games/Big/setup.bin");
        // At 32 MiB the file is still far from its end when the change comes after 1 MiB, whether
        // the stream has begun it or not.
        makeFile(big, randomBytes(32 << 20, 3));
        // Far more than the stream reads ahead: at the first megabyte the stream is still in it.
        if (!open)
            makeFile(folder + QStringLiteral("/Games/A/a.bin"), randomBytes(16 << 20, 4));
        makeFile(folder + QStringLiteral("/AutoRun.inf"), QByteArray("[autorun]\r\n"));
        const DiscImage image = DiscImage::build(folder, QStringLiteral("DISC"), nullptr);
        const QString disc = dir.filePath(QStringLiteral("disc.iso"));

        BurnDrive drive(stdio(disc));
        Progress progress;
        // The feed pairs the source with a report of what went wrong while it was read. writeImage
        // needs both, since a file replaced by zeros still yields a complete stream and a matching
        // checksum.
        const ImageFeed feed = imageFeed(image);
        // The lambda refers to locals of this test, which works because writeImage returns only
        // after the burn and the locals outlive it.
        auto *source = midwaySource(feed.source, 1 << 20, [&] {
            if (deleted)
                QFile::remove(big);
            else
                QFile::resize(big, 1 << 20);
        });
        // Stays empty if the write reports success, and the prefix check below then fails.
        QString failure;
        try {
            writeImage(drive, source, image.size(), WriteSettings{}, progress, feed.problems);
        } catch (const RuntimeError &error) {
            failure = error.message();
        }
        QVERIFY2(failure.startsWith(QStringLiteral("Ошибка записи диска: файлы папки изменились во время записи")),
                 qPrintable(failure));
        // The message has to name the changed file, so the user knows which one to look at.
        QVERIFY2(failure.contains(QStringLiteral("setup.bin")), qPrintable(failure));
        // What the disc holds in that file's place, which a verify would have passed.
        QVERIFY(QFileInfo(disc).size() >= image.size());
    }

    void verifyFindsAFlippedByte()
    {
        QTemporaryDir dir;
        const QString image =
            makeIsoImage(dir.path(), QStringLiteral("FLIP"), {{QStringLiteral("data.bin"), randomBytes(200000, 2)}});
        QVERIFY(!image.isEmpty());
        const qint64 size = QFileInfo(image).size();
        const QString disc = dir.filePath(QStringLiteral("disc.iso"));
        BurnDrive drive(stdio(disc));
        Progress progress;
        const QByteArray written = writeImage(drive, fileSource(image), size, WriteSettings{}, progress);

        QFile file(disc);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // 3000 is 2048 + 952, which puts the byte in the last sector but one: a verify that
        // stopped early would miss it.
        QVERIFY(file.seek(size - 3000));
        char byte = 0;
        QVERIFY(file.getChar(&byte));
        // getChar moved the position on by one, so without this second seek the next byte would be
        // overwritten instead.
        QVERIFY(file.seek(size - 3000));
        // XOR with 1 changes the byte whatever its value, which writing a fixed value could not
        // promise.
        QVERIFY(file.putChar(char(byte ^ 0x01)));
        // QFile buffers its writes; closing puts the changed byte in the file before verifyImage
        // reads it.
        file.close();

        const VerifyOutcome verified = verifyImage(drive, size, written, progress);
        QCOMPARE(verified.result, VerifyOutcome::Result::Mismatch);
        QVERIFY(verified.message.startsWith(QStringLiteral("Проверка не пройдена")));
    }

    void progressCountsTheBytes()
    {
        QTemporaryDir dir;
        auto stream = std::make_shared<HeldStream>();
        stream->size = 24 * 1024 * 1024;
        stream->holdAt = 12 * 1024 * 1024;
        const QString disc = dir.filePath(QStringLiteral("disc.iso"));
        BurnDrive drive(stdio(disc));
        Progress progress;
        // The burn starts here. The object is declared after drive and progress, so on an early
        // return it is destroyed first and joins its thread while both still exist.
        HeldWrite burning(drive, stream, progress);
        // Held in the middle: some bytes reported, not all. (A file has no drive buffer to report.)
        const bool held = eventually([&] { return stream->holding.load() && progress.snapshot().bytesDone > 0; });
        // Taken while the stream is still held at 12 of 24 MiB. The burn is then finished before
        // any check, so checksum and failure are read with no thread writing them.
        const auto middle = progress.snapshot();
        burning.finish();
        QVERIFY(held);
        QCOMPARE(middle.bytesTotal, stream->size);
        QVERIFY(middle.bytesDone < stream->size);
        QVERIFY2(burning.failure.isEmpty(), qPrintable(burning.failure));
        QVERIFY(burning.checksum);
        // The expected checksum is worked out from the pattern anew, so bytes lost, repeated or
        // reordered on the way would show.
        QCOMPARE(*burning.checksum, checksum(stream->patternUpTo(stream->size)));
        QCOMPARE(progress.snapshot().bytesDone, stream->size);
    }

    void cancelStopsTheWrite()
    {
        QTemporaryDir dir;
        auto stream = std::make_shared<HeldStream>();
        stream->size = 24 * 1024 * 1024;
        stream->holdAt = 8 * 1024 * 1024;
        const QString disc = dir.filePath(QStringLiteral("disc.iso"));
        BurnDrive drive(stdio(disc));
        Progress progress;
        HeldWrite burning(drive, stream, progress);
        const bool held = eventually([&] { return stream->holding.load(); });
        // The request comes while the source is blocked, so the burn has 16 MiB still to go and
        // cannot have ended already.
        progress.requestCancel();
        // Gives the burn time to notice the request before the source delivers again.
        QThread::msleep(200);
        burning.finish();
        QVERIFY(held);
        // A cancelled write ends in an error and returns no checksum, so a partial disc cannot be
        // taken for a finished one.
        QVERIFY(!burning.checksum);
        QCOMPARE(burning.failure, QStringLiteral("Запись прервана. Диск записан не полностью."));
        QVERIFY(QFileInfo(disc).size() < stream->size);
    }

    void fullMediumIsAWriteError()
    {
        // /dev/full takes the first bytes and then says the device is full.
        BurnDrive drive(stdio(QStringLiteral("/dev/full")));
        QVERIFY(!drive.medium().readable);
        auto stream = std::make_shared<HeldStream>();
        stream->size = 4 * 1024 * 1024;
        // Holding at the very end lets reads that stop exactly there pass. Nothing in this test
        // releases the stream, so an earlier point would stall it for a minute.
        stream->holdAt = stream->size;
        Progress progress;
        try {
            writeImage(drive, heldSource(stream), stream->size, WriteSettings{}, progress);
            QFAIL("a write to a full device reported success");
        } catch (const RuntimeError &error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("Ошибка записи диска: ")), qPrintable(error.message()));
            // The system's own reason has to reach the user, not just the general prefix.
            QVERIFY2(error.message().contains(QStringLiteral("No space left on device")), qPrintable(error.message()));
        }
    }

    void simulationWritesNothing()
    {
        QTemporaryDir dir;
        const QString image =
            makeIsoImage(dir.path(), QStringLiteral("SIM"), {{QStringLiteral("a.txt"), QByteArray("a")}});
        QVERIFY(!image.isEmpty());
        const QString disc = dir.filePath(QStringLiteral("disc.iso"));
        BurnDrive drive(stdio(disc));
        // Checked first, because the settings below ask for a simulation.
        QVERIFY(drive.medium().canSimulate);
        Progress progress;
        WriteSettings settings;
        settings.simulate = true;
        writeImage(drive, fileSource(image), QFileInfo(image).size(), settings, progress);
        // QFileInfo gives size 0 for a missing file as well as an empty one, so either outcome
        // counts as nothing written.
        QCOMPARE(QFileInfo(disc).size(), 0);
    }
};

// Creates a QCoreApplication without any GUI, so the tests run on a machine with no display.
QTEST_GUILESS_MAIN(TestBurn)
#include "tst_burn.moc"
