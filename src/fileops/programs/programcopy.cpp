#include "programcopy.h"

#include "base/makefolder.h"
#include "base/paths.h"
#include "fileops/shell/myunit.h"

namespace quenlo::programs {

bool copyProgram(const CopyPlan &plan, const Destination &before)
{
    makeOneFolder(nativepath::join(plan.place.targetDir, plan.place.category));
    if (!CopyFiles(0, plan.source, plan.destination, false, false)) {
        undoFailedCopy(plan.place, before);
        return false;
    }
    // A record whose name the disc does not hold byte for byte is not found on Windows.
    renameCopiedFile(plan.place, plan.copiedFile, plan.recordedFile);
    return true;
}

} // namespace quenlo::programs
