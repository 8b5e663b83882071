#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads an image back with tools that do not use our code: isoinfo (genisoimage) for Joliet,
// xorriso for Rock Ridge.
namespace quenlo::testing::isoread {

// Every path of the Joliet tree, "/" first as isoinfo -J -f prints them.
QStringList jolietPaths(const QString &image);
// One file's bytes from the Joliet tree.
QByteArray jolietFile(const QString &image, const QString &path);
// "Volume id:" of the primary descriptor, as isoinfo shows it.
QString primaryVolumeId(const QString &image);
// "Volume size is:" of the primary descriptor in bytes, as isoinfo reads it; -1 without one.
qint64 volumeBytes(const QString &image);
// The label of the Joliet descriptor (type 2, escape "%/E"), read from the bytes of the image.
QString jolietVolumeId(const QString &image);
// Extracts the whole Rock Ridge tree into `into` with xorriso; false when xorriso failed.
bool extractAll(const QString &image, const QString &into);

} // namespace quenlo::testing::isoread
