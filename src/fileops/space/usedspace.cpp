/*
 * Turns a folder's byte total into the megabyte figure, the label colour and the two label texts.
 * ScanUsedSpace counts the folder and hands the total to UsedSpaceAfterCount, where a count made
 * elsewhere also enters, so both routes apply the same rules.
 */
#include "usedspace.h"

#include "base/strtoint.h"
#include "foldersize.h"

#include <limits>

namespace quenlo {

std::int32_t MegabytesOf(std::uint64_t bytes)
{
    constexpr std::uint64_t most = std::numeric_limits<std::int32_t>::max();
    // The limit is applied in 64 bits, before the narrowing cast; 1,999,999 bytes give 1.
    return std::int32_t(std::min(bytes / 1'000'000u, most));
}

std::optional<LabelColour> ColourAfter(RefreshStep step, const QString &capacityText, std::int32_t usedMb)
{
    switch (step) {
    case RefreshStep::EnterPage3:
        return std::nullopt;
    case RefreshStep::AfterAdd: {
        const std::int32_t capacity = StrToInt(capacityText);
        if (capacity < usedMb)
            return LabelColour::Red;
        if (capacity == usedMb)
            return LabelColour::Blue;
        return std::nullopt;
    }
    case RefreshStep::AfterDelete:
        if (usedMb < StrToInt(capacityText))
            return LabelColour::Black;
        return std::nullopt;
    }
    return std::nullopt;
}

QString CapacityLabelText(std::int32_t usedMb, const QString &capacityText)
{
    return QString::number(usedMb) + u'/' + capacityText + QStringLiteral(" Mb");
}

QString CapacitySpokenText(std::int32_t usedMb, const QString &capacityText)
{
    // The typed text goes in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("Занято на диске: %1 из %2 МБ").arg(usedMb).arg(capacityText.trimmed());
}

LabelUpdate ScanUsedSpace(RefreshStep step, const QString &targetDir, const QString &capacityText, std::int32_t &usedMb)
{
    return UsedSpaceAfterCount(step, FolderSize(targetDir), capacityText, usedMb);
}

LabelUpdate UsedSpaceAfterCount(RefreshStep step, std::uint64_t bytes, const QString &capacityText, std::int32_t &usedMb)
{
    // Stored first, because ColourAfter may raise on the capacity text and the new figure must
    // survive that.
    usedMb = MegabytesOf(bytes);
    return {ColourAfter(step, capacityText, usedMb), CapacityLabelText(usedMb, capacityText),
            CapacitySpokenText(usedMb, capacityText)};
}

} // namespace quenlo
