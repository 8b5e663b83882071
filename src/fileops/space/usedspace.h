#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The used-space figure of the target folder and the rules of the capacity label, without the
// label itself; TForm1::RefreshUsedSpace applies them to Label4. When ScanUsedSpace (or
// UsedSpaceAfterCount) raises, the figure it was given already holds the new count and the
// label is left untouched.
namespace quenlo {

// Whole megabytes (1 MB = 1,000,000 bytes), remainder dropped. A total too large for a signed
// 32-bit figure (above 2,147,483,647 MB) gives 2,147,483,647 rather than a wrapped value.
std::int32_t MegabytesOf(std::uint64_t bytes);

// The moments that recount the target folder.
enum class RefreshStep { EnterPage3, AfterAdd, AfterDelete };

// The colours the rules give the label (it starts in the system window-text colour).
enum class LabelColour { Red, Blue, Black };

// As a QRgb (0xAARRGGBB): red 255,0,0; blue 0,0,255; black 0,0,0.
constexpr std::uint32_t labelRgb(LabelColour colour)
{
    switch (colour) {
    case LabelColour::Red:
        return 0xFFFF0000u;
    case LabelColour::Blue:
        return 0xFF0000FFu;
    case LabelColour::Black:
        return 0xFF000000u;
    }
    return 0xFF000000u;
}

// The colour `step` gives the label, nullopt for "leave it as it is":
//   EnterPage3   never recolours;
//   AfterAdd     red when capacity < usedMb, blue when equal, else unchanged;
//   AfterDelete  black when usedMb < capacity, else unchanged.
// Only AfterAdd and AfterDelete read the capacity text (StrToInt), and only they raise
// RuntimeError "'%s' is not a valid integer value" for a text that is not an integer.
std::optional<LabelColour> ColourAfter(RefreshStep step, const QString &capacityText, std::int32_t usedMb);

// The label's text: the figure, "/", the capacity text as typed, " Mb" ("812/700 Mb").
QString CapacityLabelText(std::int32_t usedMb, const QString &capacityText);

// The same for assistive tools, in words: "Занято на диске: 812 из 700 МБ".
QString CapacitySpokenText(std::int32_t usedMb, const QString &capacityText);

struct LabelUpdate {
    std::optional<LabelColour> colour; // nullopt: keep the colour
    QString text;
    QString spoken; // the label's accessible name
};

// A full refresh without the label: counts `targetDir` afresh (FolderSize), stores the figure
// in `usedMb`, then works out the label. May raise as ColourAfter does, after `usedMb` is set.
LabelUpdate ScanUsedSpace(RefreshStep step, const QString &targetDir, const QString &capacityText, std::int32_t &usedMb);

// The same after a count made elsewhere (off the window thread): `bytes` is FolderSize's total.
LabelUpdate UsedSpaceAfterCount(RefreshStep step, std::uint64_t bytes, const QString &capacityText, std::int32_t &usedMb);

} // namespace quenlo
