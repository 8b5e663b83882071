#include "burnmedium.h"

#include "burnmessages.h"

#include <cmath>

namespace quenlo::disc {

qint64 megabytesUp(qint64 bytes)
{
    return bytes <= 0 ? 0 : (bytes + 999999) / 1000000;
}

qint64 megabytesDown(qint64 bytes)
{
    return bytes <= 0 ? 0 : bytes / 1000000;
}

BurnDecision decideBurn(const DriveInfo &drive, qint64 imageBytes)
{
    if (!drive.problem.isEmpty())
        return {BurnStep::Refuse, drive.problem};
    const MediumInfo &medium = drive.medium;
    switch (medium.state) {
    case MediumInfo::State::None:
        return {BurnStep::Refuse, texts::noMedium(drive.address)};
    case MediumInfo::State::Unsuitable:
        return {BurnStep::Refuse, texts::notWritable(drive.address, medium.profile)};
    case MediumInfo::State::Appendable:
    case MediumInfo::State::Full:
        // The image starts at the disc's first sector, so a disc with data goes only after blanking.
        if (!medium.erasable)
            return {BurnStep::Refuse, texts::notWritable(drive.address, medium.profile)};
        break;
    case MediumInfo::State::Blank:
        break;
    }
    // A disc to be blanked may not know its size yet (negative); the writer checks again then.
    if (medium.freeBytes >= 0 && imageBytes > medium.freeBytes)
        return {BurnStep::Refuse, texts::overburn(imageBytes, medium.freeBytes)};
    return {medium.state == MediumInfo::State::Blank ? BurnStep::Write : BurnStep::AskToBlank, QString()};
}

QString speedText(int kBps, bool isCd)
{
    if (kBps <= 0)
        return QStringLiteral("максимальная");
    // 1x is 176.4 kB/s on CD, 1385 kB/s on DVD.
    const double unit = isCd ? 176.4 : 1385.0;
    const long times = std::lround(kBps / unit);
    return QStringLiteral("%1x (%2 КБ/с)").arg(times).arg(kBps);
}

} // namespace quenlo::disc
