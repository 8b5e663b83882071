/*
 * Finds the drives, grabs one at a time through libburn and turns what libburn reports into the
 * plain values the rest of the burner works with. scanDrives first collects addresses, then probe
 * grabs each address just long enough to read its medium, and a failed grab becomes text in the
 * result instead of an exception. A BurnDrive holds its grab from constructor to destructor, and
 * medium() asks libburn afresh on every call. Failure texts rest on the message queue: it is
 * emptied before a grab and read after it, so that order has to stay.
 */
#include "burndrive.h"

#include "base/error.h"
#include "burnlibrary.h"
#include "burnmessages.h"
#include "libburnapi.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

using namespace burn;

namespace quenlo::disc {
namespace {

QStringList &scanOverride()
{
    static QStringList addresses;
    return addresses;
}
// Kept apart from the list so that an override with no addresses gives an empty scan instead of
// falling back to the machine's drives.
bool &scanOverridden()
{
    static bool on = false;
    return on;
}

// BURN_DISC_EMPTY means there is no disc in the drive, not an empty disc, hence None. A drive
// still BURN_DISC_UNREADY after the wait in readMedium lands in the default and counts as
// Unsuitable.
MediumInfo::State stateOf(burn_disc_status status)
{
    switch (status) {
    case BURN_DISC_BLANK:
        return MediumInfo::State::Blank;
    case BURN_DISC_APPENDABLE:
        return MediumInfo::State::Appendable;
    case BURN_DISC_FULL:
        return MediumInfo::State::Full;
    case BURN_DISC_EMPTY:
        return MediumInfo::State::None;
    default:
        return MediumInfo::State::Unsuitable;
    }
}

// The drive must be grabbed. The wait for a known state sleeps at most 50 times 100 ms, so about 5
// seconds pass before an undecided drive is given up. Without a disc the function returns early
// and the remaining fields keep their defaults.
MediumInfo readMedium(burn_drive *drive)
{
    MediumInfo medium;
    burn_disc_status status;
    // The state can be "not yet known" just after the drive was grabbed.
    for (int i = 0; (status = libburn().disc_get_status(drive)) == BURN_DISC_UNREADY && i < 50; ++i)
        usleep(100000);
    medium.state = stateOf(status);
    if (medium.state == MediumInfo::State::None)
        return medium;

    int profile = 0;
    char name[80] = {};
    if (libburn().disc_get_profile(drive, &profile, name) == 1)
        medium.profile = QString::fromLatin1(name);
    // If the profile could not be read it is still 0 here, so the medium counts as a CD and its
    // speeds are shown in CD units.
    medium.isCd = profile < 0x10;
    medium.erasable = libburn().disc_erasable(drive) != 0;
    const int role = libburn().drive_get_drive_role(drive);
    medium.readable = role == 1 || role == 2 || role == 4;

    if (medium.state == MediumInfo::State::Blank || medium.state == MediumInfo::State::Appendable) {
        medium.freeBytes = libburn().disc_available_space(drive, nullptr);
    } else {
        // A full rewritable CD tells its size after blanking only through its ATIP.
        medium.freeBytes = -1;
        // The calls are chained because the end address is of use only after the ATIP was read. An
        // end block of 359849 gives 359849 * 2048 = 736970752 bytes; the cast keeps that product
        // out of int range trouble on larger values. When a step fails, or the disc is no
        // rewritable CD, the size stays -1, meaning unknown.
        int start = 0, end = 0;
        if (medium.erasable && medium.isCd && libburn().disc_read_atip(drive) == 1
            && libburn().drive_get_start_end_lba(drive, &start, &end, 0) == 1 && end > 0)
            medium.freeBytes = qint64(end) * 2048;
    }
    // In practice this concerns an appendable disc with no room left. A 0 would make decideBurn
    // refuse the image as too large, while -1 lets it offer blanking, and writeImage compares the
    // sizes again afterwards. A blank disc keeps its 0.
    if (medium.erasable && medium.state != MediumInfo::State::Blank && medium.freeBytes == 0)
        medium.freeBytes = -1;

    // Starts as null because the free call below runs whether or not the query filled it in.
    burn_multi_caps *caps = nullptr;
    if (libburn().disc_get_multi_caps(drive, BURN_WRITE_NONE, &caps, 0) > 0 && caps)
        medium.canSimulate = caps->might_simulate != 0;
    libburn().disc_free_multi_caps(&caps);

    // The list belongs to libburn and is freed once the speeds are copied. A drive may report one
    // speed several times, so 1764, 4234, 1764 ends up as 1764, 4234 here.
    burn_speed_descriptor *speeds = nullptr;
    if (libburn().drive_get_speedlist(drive, &speeds) == 1) {
        for (burn_speed_descriptor *s = speeds; s; s = s->next)
            if (s->write_speed > 0 && !medium.writeSpeeds.contains(s->write_speed))
                medium.writeSpeeds.append(s->write_speed);
        libburn().drive_free_speedlist(&speeds);
    }
    // Descending order, which MediumInfo promises: 4234 comes before 1764.
    std::sort(medium.writeSpeeds.begin(), medium.writeSpeeds.end(), std::greater<int>());
    return medium;
}

// The inner trims remove padding around both names, the outer one the separating space that is
// left when either name is blank.
QString describe(const burn_drive_info &info)
{
    return QStringLiteral("%1 %2")
        .arg(QString::fromLatin1(info.vendor).trimmed(), QString::fromLatin1(info.product).trimmed())
        .trimmed();
}

// The grab ends with the try block, so the drive is free again before the next address is probed.
// A RuntimeError fills `problem`, which decideBurn checks before it looks at the medium.
DriveInfo probe(const QString &address)
{
    DriveInfo info;
    info.address = address;
    try {
        BurnDrive drive(address);
        info.description = drive.description();
        info.medium = drive.medium();
    } catch (const RuntimeError &error) {
        info.problem = error.message();
    }
    return info;
}

// The optical drives the system has, found by their device files, for those we may not open.
QStringList opticalDevices()
{
    QStringList devices;
    // Device nodes are neither plain files nor directories to QDir; without the System filter they
    // would not be listed.
    for (const QString &name : QDir(QStringLiteral("/dev")).entryList({QStringLiteral("sr*")}, QDir::System))
        devices.append(QStringLiteral("/dev/") + name);
    return devices;
}

} // namespace

namespace BurnDrives {
void setScanAddresses(const QStringList &addresses)
{
    scanOverride() = addresses;
    scanOverridden() = true;
}
void clearScanAddresses()
{
    scanOverride().clear();
    scanOverridden() = false;
}
} // namespace BurnDrives

// The error number is tried first because it is exact. The search for "busy" covers failures where
// libburn gives words but no number: 0 with "Drive is BUSY" still yields the busy text. Other
// reasons are quoted as they came.
QString grabFailureText(const QString &address, int osErrno, const QString &detail)
{
    if (osErrno == EACCES || osErrno == EPERM)
        return texts::noAccess(address);
    if (osErrno == EBUSY || detail.contains(QLatin1String("busy"), Qt::CaseInsensitive))
        return texts::busy(address);
    return QStringLiteral("Привод %1 недоступен: %2.").arg(address, detail.isEmpty() ? texts::noDrive() : detail);
}

QList<DriveInfo> scanDrives()
{
    if (scanOverridden()) {
        QList<DriveInfo> drives;
        for (const QString &address : scanOverride())
            drives.append(probe(address));
        return drives;
    }

    ensureBurnLibrary();
    clearBurnMessages();
    // While the whitelist has an entry libburn scans just the listed drives, so it must be empty
    // for a full scan.
    libburn().drive_clear_whitelist();
    burn_drive_info *infos = nullptr;
    unsigned count = 0;
    int done;
    // 0 means the scan is still running, a negative value that it failed; in that case `infos` is
    // not touched.
    while ((done = libburn().drive_scan(&infos, &count)) == 0)
        usleep(100000);
    // Addresses are copied out and the scan's result is freed before probe grabs the same drives
    // through its own scan.
    QStringList found;
    if (done > 0) {
        for (unsigned i = 0; i < count; ++i) {
            char address[BURN_DRIVE_ADR_LEN] = {};
            if (libburn().drive_d_get_adr(infos[i].drive, address) > 0)
                found.append(QString::fromLocal8Bit(address));
        }
        libburn().drive_info_free(infos);
    }
    clearBurnMessages();

    QList<DriveInfo> drives;
    for (const QString &address : found)
        drives.append(probe(address));
    // The scan skips a drive we may not open, and one another program holds: name it, and
    // what to do about it.
    for (const QString &device : opticalDevices()) {
        if (found.contains(device))
            continue;
        // The reason is inferred here without a grab: a device we lack rights to gets the text for
        // errno, and one we could open but the scan left out is reported as busy.
        const QByteArray path = QFile::encodeName(device);
        DriveInfo info;
        info.address = device;
        info.problem = access(path.constData(), R_OK | W_OK) != 0 ? grabFailureText(device, errno, QString())
                                                                  : texts::busy(device);
        drives.append(info);
    }
    return drives;
}

BurnDrive::BurnDrive(const QString &address)
    : m_address(address)
{
    ensureBurnLibrary();
    clearBurnMessages();
    // Checking the rights first gives an exact errno to explain. A path that does not exist passes
    // on to libburn, whose own message then describes it. A "stdio:" address is not a plain path,
    // so access() could not judge it.
    if (!address.startsWith(QLatin1String("stdio:"))) {
        const QByteArray path = QFile::encodeName(address);
        if (access(path.constData(), F_OK) == 0 && access(path.constData(), R_OK | W_OK) != 0)
            throw RuntimeError(grabFailureText(address, errno, QString()));
    }
    // libburn wants a writable char pointer, so the address gets a buffer of its own.
    QByteArray adr = QFile::encodeName(address);
    const int grabbed = libburn().drive_scan_and_grab(&m_infos, adr.data(), 1);
    if (grabbed != 1 || !m_infos) {
        // Because the queue was emptied at the start, what is taken here belongs to this grab.
        const auto failure = takeBurnFailure();
        m_infos = nullptr;
        throw RuntimeError(grabFailureText(address, failure ? failure->osErrno : 0, failure ? failure->text : QString()));
    }
    m_drive = m_infos[0].drive;
}

// The drive goes first: m_drive was taken from m_infos, so the array has to outlive the release.
BurnDrive::~BurnDrive()
{
    if (m_drive)
        libburn().drive_release(m_drive, m_eject ? 1 : 0);
    if (m_infos)
        libburn().drive_info_free(m_infos);
}

QString BurnDrive::description() const
{
    return describe(m_infos[0]);
}

MediumInfo BurnDrive::medium() const
{
    return readMedium(m_drive);
}

// Until this runs, medium() may still describe the disc as it was before blanking or writing.
void BurnDrive::reassess()
{
    libburn().drive_re_assess(m_drive, 0);
}

} // namespace quenlo::disc
