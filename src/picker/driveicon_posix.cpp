/*
 * Picks a desktop theme icon by drive kind, with the style's own icon as the fallback. Fixed and
 * RAM drives share the hard disk icon. The fallback is fetched before the theme is asked, so
 * `style` must not be null.
 */
#include "driveicon.h"

#include <QStyle>

namespace quenlo::picker {

QIcon driveIcon(const Volume &volume, const QStyle *style)
{
    switch (volume.kind) {
    case DriveKind::Optical:
        return QIcon::fromTheme(QStringLiteral("media-optical"), style->standardIcon(QStyle::SP_DriveCDIcon));
    case DriveKind::Removable:
        return QIcon::fromTheme(QStringLiteral("drive-removable-media"), style->standardIcon(QStyle::SP_DriveFDIcon));
    case DriveKind::Network:
        return QIcon::fromTheme(QStringLiteral("folder-remote"), style->standardIcon(QStyle::SP_DriveNetIcon));
    case DriveKind::Fixed:
    case DriveKind::Ram:
        break;
    }
    return QIcon::fromTheme(QStringLiteral("drive-harddisk"), style->standardIcon(QStyle::SP_DriveHDIcon));
}

} // namespace quenlo::picker
