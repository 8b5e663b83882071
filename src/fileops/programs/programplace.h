#pragma once

#include <QString>

namespace quenlo::programs {

// Where one program lies in the target folder: a category folder and, below it, the program
// folder; an empty program folder is the category folder itself.
struct ProgramPlace {
    QString targetDir;
    QString category;
    QString programFolder;
};

} // namespace quenlo::programs
