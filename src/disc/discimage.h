#pragma once

// The disc image: the target folder as an ISO 9660 tree with Joliet (Windows) and Rock Ridge
// (Linux), laid out by our writer (src/iso). No widgets here; every refusal is a DiscError
// whose text (Russian) is ready for a message box.
//
//   disc::DiscImage image = disc::DiscImage::build(folder, label, &progress); // walks + checks
//   disc::checkCapacity(image.size(), capacityBytes);
//   disc::writeImageFile(image, output, progress);    // or: a burner reads image.openStream()
//
// build() refuses (DiscError) a missing or unreadable folder, a name or path that Joliet would
// cut or change, two names Windows would take for one, and a label that cannot be stored.
// size() is the exact byte count of the image, sectors and folders included.

#include "base/error.h"
#include "iso/imagewriter.h"
#include "iso/isolayout.h"
#include "progress/progress.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace quenlo::disc {

// A refusal or failure of the image, with the text the user is shown. Its own type so that the
// image's callers answer it with a message box, while other run-time errors reach the error
// display.
class DiscError : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
};

// A cancel asked for through the Progress; the partial work is already undone.
class DiscCancelled : public DiscError {
public:
    DiscCancelled();
};

class DiscImage {
public:
    // Walks `folder` (native path) into an image named `label`. Links are followed, as the disc
    // needs real files; a folder already on the current path is not entered again. `progress`,
    // when given, gets each folder as the current item, every file counted as an item, and its
    // cancel is honoured (DiscCancelled). The volume's dates are SOURCE_DATE_EPOCH's when it
    // is set, else now.
    static DiscImage build(const QString &folder, const QString &label, Progress *progress = nullptr);

    // The exact size of the image in bytes, a multiple of 2048.
    qint64 size() const { return qint64(m_layout->bytes()); }
    qint64 fileCount() const { return qint64(m_layout->tree().fileCount); }
    const QString &label() const { return m_label; }
    const iso::Layout &layout() const { return *m_layout; }

    // The whole image as a stream, from its first byte. After its last byte, ask problems().
    std::unique_ptr<iso::ImageReader> openStream() const;
    // The files of `changed` (from a stream or a write) as the user reads their paths.
    QStringList problems(const std::vector<uint32_t> &changed) const;

private:
    DiscImage() = default;

    std::shared_ptr<const iso::Layout> m_layout;
    QString m_label;
};

// The seconds since 1970 that SOURCE_DATE_EPOCH gives, else the time now.
qint64 volumeTime();

// The capacity of page 2 in bytes (1 MB = 1,000,000 bytes).
qint64 capacityBytes(qint32 capacityMb);

// Refuses an image larger than the capacity, naming both in MB.
void checkCapacity(qint64 imageBytes, qint64 capacityBytes);

} // namespace quenlo::disc
