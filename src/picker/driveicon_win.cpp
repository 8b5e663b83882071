#include "driveicon.h"

#include <QImage>
#include <QPixmap>
#include <QStyle>

#include <windows.h>
#include <shellapi.h>

namespace quenlo::picker {

namespace {

QStyle::StandardPixmap styleIconOf(DriveKind kind)
{
    switch (kind) {
    case DriveKind::Removable:
        return QStyle::SP_DriveFDIcon;
    case DriveKind::Optical:
        return QStyle::SP_DriveCDIcon;
    case DriveKind::Network:
        return QStyle::SP_DriveNetIcon;
    case DriveKind::Fixed:
    case DriveKind::Ram:
        break;
    }
    return QStyle::SP_DriveHDIcon;
}

QPixmap shellPixmap(const QString &root, UINT size)
{
    SHFILEINFOW info = {};
    if (!SHGetFileInfoW(reinterpret_cast<const wchar_t *>(root.utf16()), 0, &info, sizeof(info), SHGFI_ICON | size)
        || !info.hIcon)
        return {};
    QPixmap pixmap = QPixmap::fromImage(QImage::fromHICON(info.hIcon));
    DestroyIcon(info.hIcon);
    return pixmap;
}

} // namespace

// The shell's icon of the drive, as Explorer shows it: a disc for a CD or DVD drive, a stick
// for a removable one, and a disc's own icon where its AutoRun.inf names one.
QIcon driveIcon(const Volume &volume, const QStyle *style)
{
    // An empty drive must not bring up the system's "insert a disc" box.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    QIcon icon;
    for (const UINT size : {UINT(SHGFI_SMALLICON), UINT(SHGFI_LARGEICON)})
        if (const QPixmap pixmap = shellPixmap(volume.root, size); !pixmap.isNull())
            icon.addPixmap(pixmap);
    SetErrorMode(previous);
    return icon.isNull() ? style->standardIcon(styleIconOf(volume.kind)) : icon;
}

} // namespace quenlo::picker
