/*
 * Blanks, writes and verifies a disc on a drive the caller has already grabbed. libburn does the
 * work on a thread of its own, so blanking and writing start it, poll the drive until it is idle
 * and then judge the result; verifying reads in the calling thread. The image passes through a
 * checksumming source on its way out, and the checksum writeImage returns is what verifyImage
 * later compares the disc with. Each operation empties libburn's messages first so that an error
 * text describes this run.
 */
#include "burnwriter.h"

#include "base/error.h"
#include "burndrive.h"
#include "burnlibrary.h"
#include "burnmessages.h"
#include "checksumsource.h"
#include "libburnapi.h"
#include "progress/progress.h"

#include <memory>
#include <unistd.h>
#include <vector>

using namespace burn;

namespace quenlo::disc {
namespace {

// Data bytes in one sector; turns libburn's sector counts into bytes.
constexpr int kBlock = 2048;

// `Free` names libburn's function that frees a T, as a member of the loaded table.
template <typename T, auto Free>
struct Owned {
    T *p = nullptr;
    ~Owned()
    {
        // Runs on the throwing paths too, and skips an object that was never created.
        if (p)
            (libburn().*Free)(p);
    }
};

// Taking the failure also empties the message list, so a second call for the same error would
// return the fallback. Full stops are cut because the texts add their own: "Write error." with an
// error number becomes "Write error (reason)".
QString failureDetail(const QString &fallback)
{
    const auto failure = takeBurnFailure();
    if (!failure)
        return fallback;
    QString detail = failure->text;
    while (detail.endsWith(u'.'))
        detail.chop(1);
    if (failure->osErrno)
        detail += QStringLiteral(" (%1)").arg(systemErrorText(failure->osErrno));
    return detail;
}

// Right after the start the drive reports spawning until its thread has taken up the work; the
// progress loops begin after that.
void waitWhileSpawning(burn_drive *drive)
{
    while (libburn().drive_get_status(drive, nullptr) == BURN_DRIVE_SPAWNING)
        usleep(20000);
}

// A capacity of 4000000 with 1000000 free gives 75. Free space is capped at the capacity so the
// result cannot go below 0, and -1 stands for an unknown fill.
int percentFull(long long capacity, long long freeSpace)
{
    if (capacity <= 0)
        return -1;
    return int((capacity - std::min(freeSpace, capacity)) * 100 / capacity);
}

} // namespace

void blankDisc(BurnDrive &drive, Progress &progress)
{
    clearBurnMessages();
    progress.startItem(QStringLiteral("Стирание диска в приводе %1").arg(drive.address()).toStdString());
    progress.setTotals(0, 1);
    libburn().disc_erase(drive.handle(), 1);
    waitWhileSpawning(drive.handle());
    while (libburn().drive_get_status(drive.handle(), nullptr) != BURN_DRIVE_IDLE)
        usleep(100000);
    if (!libburn().drive_wrote_well(drive.handle()))
        throw RuntimeError(texts::blankFailed(failureDetail(QStringLiteral("привод сообщил об ошибке"))));
    // Makes the drive look at the disc again, so medium() and the size check in writeImage see the
    // blanked state.
    drive.reassess();
}

// libburn's model is built from the inside out: source into track, track into session, session
// into disc. `problems` may be empty; otherwise it names the files that changed while the image
// was being read.
QByteArray writeImage(BurnDrive &drive, burn_source *image, qint64 imageBytes, const WriteSettings &settings,
                      Progress &progress, const StreamProblems &problems)
{
    clearBurnMessages();
    burn_drive *d = drive.handle();
    // Shared between the source, which libburn's thread feeds it through, and this function, which
    // still needs it after the source is freed.
    auto checksum = std::make_shared<StreamChecksum>();
    // No libburn fifo in between: after a failed write its thread lingers and libburn refuses
    // every later write. The image writer buffers on its own.
    Owned<burn_source, &LibBurn::source_free> counted{checksummingSource(image, checksum)};

    Owned<burn_disc, &LibBurn::disc_free> disc{libburn().disc_create()};
    Owned<burn_session, &LibBurn::session_free> session{libburn().session_create()};
    Owned<burn_track, &LibBurn::track_free> track{libburn().track_create()};
    libburn().track_define_data(track.p, 0, 0, 1, BURN_MODE1);
    if (libburn().track_set_source(track.p, counted.p) != BURN_SOURCE_OK)
        throw RuntimeError(texts::writeFailed(failureDetail(QStringLiteral("образ не читается"))));
    libburn().session_add_track(session.p, track.p, BURN_POS_END);
    libburn().disc_add_session(disc.p, session.p, BURN_POS_END);

    Owned<burn_write_opts, &LibBurn::write_opts_free> opts{libburn().write_opts_new(d)};
    libburn().write_opts_set_simulate(opts.p, settings.simulate ? 1 : 0);
    libburn().write_opts_set_underrun_proof(opts.p, 1);
    libburn().write_opts_set_perform_opc(opts.p, 1);
    // 0 means no further session is to follow, so the disc is closed.
    libburn().write_opts_set_multi(opts.p, 0);
    libburn().write_opts_set_stdio_fsync(opts.p, settings.stdioSyncBlocks);
    if (settings.outputChunk)
        libburn().write_opts_set_dvd_obs(opts.p, settings.outputChunk);
    libburn().drive_set_speed(d, 0, settings.speedKBps);
    char reasons[BURN_REASONS_LEN] = {};
    // Needs the finished options and the complete disc, since the write type is chosen to suit
    // both. `reasons` receives libburn's explanation when none fits.
    if (libburn().write_opts_auto_write_type(opts.p, disc.p, reasons, 0) == BURN_WRITE_NONE)
        throw RuntimeError(texts::writeFailed(QString::fromLocal8Bit(reasons).trimmed()));

    // Checked again here: blanking may have told the real size only now.
    const off_t freeBytes = libburn().disc_available_space(d, opts.p);
    if (imageBytes > freeBytes)
        throw RuntimeError(texts::overburn(imageBytes, freeBytes));

    progress.startItem(QStringLiteral("Запись в привод %1").arg(drive.address()).toStdString());
    progress.setTotals(imageBytes, 1);
    progress.setBytesDone(0);
    // Drops messages from the preparation, and also an earlier "write thread ended" that
    // waitForWriteThreadEnd would otherwise take for this run's.
    clearBurnMessages();
    libburn().disc_write(opts.p, disc.p);
    waitWhileSpawning(d);
    bool cancelSent = false;
    burn_progress state{};
    while (libburn().drive_get_status(d, &state) != BURN_DRIVE_IDLE) {
        // Sector 1000 counts as 2048000 bytes. The cap keeps the bar from passing the image size
        // when more sectors go out than the image fills.
        if (state.sectors > 0)
            progress.setBytesDone(std::min<qint64>(imageBytes, qint64(state.sector) * kBlock));
        progress.setBufferFill(percentFull(state.buffer_capacity, state.buffer_available));
        // Cancelling is a request, sent once. The loop goes on until the drive is idle because
        // libburn still uses the source and the disc objects until then.
        if (progress.cancelRequested() && !cancelSent) {
            libburn().drive_cancel(d);
            cancelSent = true;
        }
        usleep(50000);
    }
    // Comes before the verdict so that late messages are in the list when failureDetail asks for
    // them. After 30 seconds the verdict is made regardless.
    waitForWriteThreadEnd(30000);
    // libburn can call a refused or failed run "well written"; the bytes that went out decide too.
    if (!libburn().drive_wrote_well(d) || (!settings.simulate && checksum->bytes() < imageBytes)) {
        // A cancelled run also looks like a failed one, so this is asked first. A request that
        // arrives after a complete write changes nothing, and the checksum is returned.
        if (progress.cancelRequested())
            throw RuntimeError(texts::cancelled());
        throw RuntimeError(texts::writeFailed(failureDetail(QStringLiteral("привод сообщил об ошибке"))));
    }
    // Asked after the write, when the files have been read to the end. The drive did its part
    // here, so this is separate from a write failure.
    if (problems) {
        if (const QStringList changed = problems(); !changed.isEmpty())
            throw RuntimeError(texts::changedDuringBurn(changed));
    }
    progress.setBytesDone(imageBytes);
    progress.finishItem();
    return checksum->result();
}

VerifyOutcome verifyImage(BurnDrive &drive, qint64 imageBytes, const QByteArray &checksum, Progress &progress)
{
    using Result = VerifyOutcome::Result;
    clearBurnMessages();
    // The drive has to take in the newly written disc before its data can be read.
    drive.reassess();
    progress.startItem(QStringLiteral("Проверка записи в приводе %1").arg(drive.address()).toStdString());
    progress.setTotals(imageBytes, 1);
    progress.setBytesDone(0);
    progress.setBufferFill(-1);

    Checksum hash;
    constexpr qint64 kChunk = qint64(128) * kBlock;
    std::vector<char> buffer(kChunk);
    // Steps of 262144 bytes: an image of 614400 is read as 262144, 262144 and 90112. A short read
    // counts as a failure, because the rest of the buffer would hold bytes of the previous step.
    for (qint64 at = 0; at < imageBytes; at += kChunk) {
        if (progress.cancelRequested())
            return {Result::Cancelled, QStringLiteral("Проверка прервана: диск записан, но не проверен.")};
        const qint64 want = std::min(kChunk, imageBytes - at);
        off_t got = 0;
        if (libburn().read_data(drive.handle(), at, buffer.data(), want, &got, 0) <= 0 || got != want)
            return {Result::ReadFailed, texts::verifyReadFailed(failureDetail(QStringLiteral("ошибка чтения")))};
        hash.add(buffer.data(), want);
        progress.setBytesDone(at + want);
    }
    if (hash.result() != checksum)
        return {Result::Mismatch, texts::verifyMismatch()};
    return {Result::Match, QStringLiteral("Проверка пройдена: данные на диске совпадают с образом.")};
}

} // namespace quenlo::disc
