#pragma once

#include "disccatalogue.h"

namespace quenlo::launcher {

// Autorun.exe --list: for tests only, not offered to users. Prints the catalogue as the window
// reads it, one line per entry in catalogue order: one TAB per depth, the text in UTF-8, LF.
// A catalogue in another encoding than Windows-1251 adds a line "! encoding UTF-8" (UTF-8 BOM,
// UTF-16 LE, UTF-16 BE; ", not valid" after it when some bytes were not), one that could not be
// read whole a last line "! " and the reason. Exit code: 0 read whole, 2 no Files.txt, 3 stopped
// at a level error, 4 bytes its encoding does not allow. A GUI program has no console of its own:
// it writes to the standard output it inherited (a pipe or file, as under wine), else to the
// console of the process that started it.
int listCatalogue(const DiscCatalogue &catalogue);
// Autorun.exe --entries: for tests only. One line per program record, by the path rule alone:
// "+ " and its components joined by "\" when it may be started, else "- " and the entry.
int listEntries(const DiscCatalogue &catalogue);
// Autorun.exe --details: for tests only. For every program in catalogue order, what the details
// box would show, then "Значок: есть" or "Значок: нет", each block ending with an empty line;
// UTF-8, LF. The same exit codes and last line as --list.
int detailsOfCatalogue(const DiscCatalogue &catalogue);

} // namespace quenlo::launcher
