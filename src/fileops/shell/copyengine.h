#pragma once

#include "copyplan.h"
#include "nativefs.h"
#include "shellerror.h"

namespace quenlo {
class Progress;
}

namespace quenlo::shell {

class Prompts;
class CopyPlaces;

struct CopyTuning {
    qint64 chunkBytes = 16 << 20;
    int threads = 0; // at most this many (0: no limit); never more than the allowed CPUs, nor 8
};

// The copy of the shell layer: plans the whole operation, then creates the folders and copies
// the files on several threads. Returns when everything is done or stopped. Below the folders
// the caller names, nothing is reached through a link: an existing link where the copy would
// write is refused, whether the plan meets it or it appears later. A new folder is copied under
// a temporary name beside its own and renamed into place whole; what fails or is cancelled
// leaves nothing of it.
class CopyEngine {
public:
    CopyEngine(Prompts &prompts, Progress &progress, CopyTuning tuning = {})
        : m_prompts(prompts)
        , m_progress(progress)
        , m_tuning(tuning)
    {}

    Outcome run(const CopyRequest &request);
    Outcome execute(const CopyPlan &plan);

private:
    Outcome copyFiles(const CopyPlan &plan, const CopyPlaces &places);
    int threadCount(size_t files) const;

    Prompts &m_prompts;
    Progress &m_progress;
    CopyTuning m_tuning;
};

} // namespace quenlo::shell
