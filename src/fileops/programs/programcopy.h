#pragma once

#include "destination.h"
#include "programplace.h"

#include <QString>

namespace quenlo::programs {

// One Add's copy, as the shell is handed it.
struct CopyPlan {
    ProgramPlace place;
    QString source;      // the program's folder, or its one file
    QString destination; // the program folder, or the file in it
    // The chosen file's name in the copy as its source spells it, and as the record holds it
    // (NFC); the same in single-file mode, where the destination already has the record's name.
    QString copiedFile;
    QString recordedFile;
};

// The category folder made (one level; an existing one or a failure is not reported: the shell
// then deals with it), the shell's copy with its windows, and then: what a failed copy made goes
// again (`before`: the destination as it was seen before), and the copied file takes the
// record's name. True when the shell copied.
bool copyProgram(const CopyPlan &plan, const Destination &before);

} // namespace quenlo::programs
