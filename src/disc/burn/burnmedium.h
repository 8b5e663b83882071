#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace quenlo::disc {

// What a drive holds, as read when it was grabbed.
struct MediumInfo {
    enum class State { None, Blank, Appendable, Full, Unsuitable };
    State state = State::None;
    QString profile;       // "CD-R", "CD-RW", "DVD+RW", "stdio file" …
    bool erasable = false; // a rewritable disc that can be blanked
    bool canSimulate = false;
    bool readable = true;   // the written track can be read back
    qint64 freeBytes = 0;   // writable now; after blanking for a disc that needs it
    QList<int> writeSpeeds; // kB/s, fastest first
    bool isCd = true;       // speeds are counted in CD or DVD units
};

// One drive the scan found.
struct DriveInfo {
    QString address;     // "/dev/sr0", or "stdio:/path" for a file standing in for a disc
    QString description; // vendor and product
    MediumInfo medium;
    QString problem; // why the drive cannot be used now (busy, no access); empty when it can
};

// What has to happen before an image of `imageBytes` can go onto the medium.
enum class BurnStep { Write, AskToBlank, Refuse };
struct BurnDecision {
    BurnStep step = BurnStep::Refuse;
    QString refusal; // the message when refused
};
BurnDecision decideBurn(const DriveInfo &drive, qint64 imageBytes);

// Decimal megabytes, as the capacity label counts them: a size rounded up, a free space down,
// so an image that does not fit never shows as equal to the space.
qint64 megabytesUp(qint64 bytes);
qint64 megabytesDown(qint64 bytes);

// "максимальная" and the drive's speeds as "24x (4234 КБ/с)".
QString speedText(int kBps, bool isCd);

} // namespace quenlo::disc
