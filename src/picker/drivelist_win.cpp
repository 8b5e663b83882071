#include "drivelist.h"
#include "drivelist_platform.h"

#include <QtGlobal>

#include <cwchar>
#include <iterator>
#include <vector>
#include <windows.h>

namespace quenlo::picker {

namespace {

DriveKind kindOfDriveType(UINT type)
{
    switch (type) {
    case DRIVE_REMOVABLE:
        return DriveKind::Removable;
    case DRIVE_CDROM:
        return DriveKind::Optical;
    case DRIVE_REMOTE:
        return DriveKind::Network;
    case DRIVE_RAMDISK:
        return DriveKind::Ram;
    default:
        return DriveKind::Fixed;
    }
}

} // namespace

QString drivelist_platform::systemRoot()
{
    const QString drive = qEnvironmentVariable("SystemDrive");
    return drive.size() == 2 && drive[1] == u':' ? drive.toUpper() + u'\\' : QStringLiteral("C:\\");
}

bool drivelist_platform::holds(const QString &root, const QString &folder)
{
    // Drive letters have no case; folders below a root keep theirs.
    return folder.startsWith(root, Qt::CaseInsensitive);
}

QList<Volume> DriveList::mountedVolumes()
{
    QList<Volume> volumes;
    std::vector<wchar_t> buffer(GetLogicalDriveStringsW(0, nullptr) + 1);
    const DWORD length = GetLogicalDriveStringsW(DWORD(buffer.size()), buffer.data());
    if (length == 0 || length >= buffer.size())
        return volumes;
    // An empty CD drive or card reader must not bring up the system's "insert a disc" box.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    for (const wchar_t *root = buffer.data(); *root; root += wcslen(root) + 1) {
        const UINT type = GetDriveTypeW(root);
        if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR)
            continue;
        wchar_t label[MAX_PATH + 1] = {};
        // No label when the drive holds no medium; the drive is offered all the same.
        if (!GetVolumeInformationW(root, label, DWORD(std::size(label)), nullptr, nullptr, nullptr, nullptr, 0))
            label[0] = 0;
        volumes.append({QString::fromWCharArray(root).toUpper(), QString::fromWCharArray(label), kindOfDriveType(type)});
    }
    SetErrorMode(previous);
    return volumes;
}

} // namespace quenlo::picker
