#pragma once

#include "burnmedium.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace burn {
struct burn_drive;
struct burn_drive_info;
} // namespace burn

namespace quenlo::disc {

// Every drive that can write, with what it holds. Drives whose device we may not open are
// listed too, with the reason, so the user learns what to do about them.
QList<DriveInfo> scanDrives();

namespace BurnDrives {
// Test seam: the scan lists these addresses ("stdio:/path") instead of the machine's drives.
void setScanAddresses(const QStringList &addresses);
void clearScanAddresses();
} // namespace BurnDrives

// One grabbed drive; released (and its tray opened, if asked) when it goes.
class BurnDrive {
public:
    // Raises a RuntimeError with a text for the user when the drive cannot be had.
    explicit BurnDrive(const QString &address);
    ~BurnDrive();
    BurnDrive(const BurnDrive &) = delete;
    BurnDrive &operator=(const BurnDrive &) = delete;

    const QString &address() const { return m_address; }
    QString description() const;
    MediumInfo medium() const;
    // Reads the drive's state again, after blanking or writing.
    void reassess();
    void setEjectOnRelease(bool eject) { m_eject = eject; }

    burn::burn_drive *handle() const { return m_drive; }

private:
    QString m_address;
    burn::burn_drive_info *m_infos = nullptr;
    burn::burn_drive *m_drive = nullptr;
    bool m_eject = false;
};

// The text for a drive that could not be grabbed, from the system's reason.
QString grabFailureText(const QString &address, int osErrno, const QString &detail);

} // namespace quenlo::disc
