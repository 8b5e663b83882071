#pragma once

#include <QString>

// The temporaries that killed runs left in a target folder, told apart by where they lie.
namespace quenlo::programs {

// What the clean-up of killed runs' temporaries removed from a target folder.
struct Leftovers {
    int saves = 0;  // in the target folder itself: Files.txt, AutoRun.inf and the like
    int copies = 0; // below the category folders: a copy that was cut short
};

Leftovers removeLeftovers(const QString &targetDir);

} // namespace quenlo::programs
