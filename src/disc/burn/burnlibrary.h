#pragma once

#include <QString>
#include <optional>

namespace quenlo::disc {

// libburn is started once per process, on first use, and stopped at exit. Its messages are
// queued, never printed: we turn them into our own texts.
void ensureBurnLibrary();

struct BurnMessage {
    int code = 0;
    int osErrno = 0;
    int rank = 0;
    QString severity;
    QString text;
};

// Takes libburn's messages of at least SORRY since the last call: the first that carries a system
// error, else the most severe one (the first of equal ones); nothing when there was none.
std::optional<BurnMessage> takeBurnFailure();
// Drops what came so far, so the next failure is not mixed up with an old one.
void clearBurnMessages();
// Waits up to `milliseconds` for libburn to report that the write thread has ended (it lingers
// after a failure and refuses the next write until it is gone). Messages that come meanwhile
// are kept for takeBurnFailure.
bool waitForWriteThreadEnd(int milliseconds);

} // namespace quenlo::disc
