#pragma once

// What a Windows disc can hold, decided once for the wizard's Add, the disc image and the
// launcher: the names Windows can open, the Joliet limits of the disc, and the catalogue's path
// entries (Category\ProgramFolder\file). Texts are UTF-16, as Windows and Joliet store them.

#include "casefold.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo::discnames {

// Leaf names up to 103 characters: Joliet's long-names extension, which Windows reads.
inline constexpr std::size_t MaxNameLength = 103;
// Bytes of a path below the disc's root, separators included, two per character as Joliet
// stores them: 120 characters. A longer path is left out of the Joliet tree.
inline constexpr std::size_t MaxPathBytes = 240;
inline constexpr std::size_t MaxPathLength = MaxPathBytes / 2;

enum class NameFault {
    None,
    Empty,
    DotName,            // "." or ".."
    ForbiddenCharacter, // < > : " / \ | ? * ; or a control character
    OutsideUcs2,        // a character Joliet cannot store (emoji and the like)
    TrailingDotOrSpace, // Windows drops them, so the name cannot be opened
    ReservedName,       // CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$, with any extension
    TooLong,            // more than MaxNameLength
};

// One file or folder name on the disc.
NameFault nameFault(std::u16string_view name);
// Windows' forbidden characters and ";", which Joliet forbids as well.
bool forbiddenCharacter(char16_t c);
// A name placed in a folder whose path below the root has `parentLength` characters (0: the root).
bool pathTooLong(std::size_t parentLength, std::size_t nameLength);

enum class EntryFault {
    None,
    Empty,    // no name at all
    Absolute, // "\\server\share", "\\?\C:\": not relative to the disc
    BadName,  // a component that nameFault refuses: "..", "C:", "a|b", "CON"
    TooLong,  // longer than a Joliet path
};

struct EntryCheck {
    EntryFault fault = EntryFault::None;
    std::vector<std::u16string> components; // the names in order, when fault is None
    std::u16string badName;                 // the component refused, for BadName
    NameFault nameFault = NameFault::None;  // and why
};

// A catalogue path entry relative to the disc's root. "\" and "/" separate; one leading "\" (a
// program added without a category) and doubled separators inside read as one, as on Windows.
EntryCheck checkEntry(std::u16string_view entry);

} // namespace quenlo::discnames
