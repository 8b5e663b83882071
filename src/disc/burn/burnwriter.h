#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace burn {
struct burn_source;
}
namespace quenlo {
class Progress;
}

namespace quenlo::disc {

class BurnDrive;

struct WriteSettings {
    int speedKBps = 0; // 0: the drive's fastest
    bool simulate = false;
    // A file standing in for a disc is synced every this many 2 KB blocks; 1 syncs only at the
    // end (the file is still on disk when the write reports success), 0 is libburn's 16 MB.
    int stdioSyncBlocks = 1;
    // Bytes per write command on DVD, BD and files: 0 lets libburn choose (32 KB), else 65536.
    int outputChunk = 0;
};

// Blanks a rewritable disc (fast blanking: the table of contents). Cannot be cancelled.
// Raises a RuntimeError when it fails.
void blankDisc(BurnDrive &drive, Progress &progress);

// Writes the image as one data track and closes the disc. Takes over the caller's reference to
// `image`. Returns the Checksum of the bytes that went to the drive. Raises a RuntimeError with
// the user's text when the image does not fit, the write fails or the user cancelled it.
QByteArray writeImage(BurnDrive &drive, burn::burn_source *image, qint64 imageBytes, const WriteSettings &settings,
                      Progress &progress);

struct VerifyOutcome {
    enum class Result { Match, Mismatch, ReadFailed, Cancelled };
    Result result = Result::ReadFailed;
    QString message; // for the user, whatever the result
    bool ok() const { return result == Result::Match; }
};

// Reads the first `imageBytes` of the disc back and compares their checksum with `checksum`.
VerifyOutcome verifyImage(BurnDrive &drive, qint64 imageBytes, const QByteArray &checksum, Progress &progress);

} // namespace quenlo::disc
