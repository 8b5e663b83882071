/*
 * Starts libburn and gathers its messages into one list that failures are explained from. Both the
 * takers and the waiter first call pump, which empties libburn's queue, so a message seen while
 * waiting for the write thread is still there for a later takeBurnFailure. The list is shared by
 * the whole process and guarded by one lock, not kept per drive.
 */
#include "burnlibrary.h"
#include "libburnapi.h"

#include <QElapsedTimer>
#include <QList>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace quenlo::disc {
namespace {

// libburn's message "Write thread on drive %d ended" (DEBUG).
constexpr int kWriteThreadEnded = 0x20178;

// Guards `kept` and the draining of the queue. pump does not lock by itself: its callers hold the
// lock, and taking it again there would deadlock.
std::mutex &logLock()
{
    static std::mutex lock;
    return lock;
}

QList<BurnMessage> &kept()
{
    static QList<BurnMessage> messages;
    return messages;
}

int sorryRank()
{
    static const int rank = [] {
        int r = 0;
        libburn().text_to_sev(const_cast<char *>("SORRY"), &r, 0);
        return r;
    }();
    return rank;
}

// Moves libburn's queue into `kept`; returns whether the write thread's end was among it.
bool pump()
{
    bool ended = false;
    for (;;) {
        int code = 0, osErrno = 0;
        char text[BURN_MSGS_MESSAGE_LEN] = {};
        char severity[80] = {};
        // Every severity is fetched, since the thread's end is reported as DEBUG; messages below
        // SORRY are then dropped.
        if (libburn().msgs_obtain(const_cast<char *>("ALL"), &code, text, &osErrno, severity) != 1)
            break;
        if (code == kWriteThreadEnded)
            ended = true;
        int rank = 0;
        libburn().text_to_sev(severity, &rank, 0);
        if (rank >= sorryRank())
            kept().append(BurnMessage{code, osErrno, rank, QString::fromLocal8Bit(severity),
                                      QString::fromLocal8Bit(text).trimmed()});
    }
    return ended;
}

} // namespace

void ensureBurnLibrary()
{
    static std::once_flag started;
    std::call_once(started, [] {
        if (!libburn().initialize())
            return;
        // DEBUG must reach the queue, or waitForWriteThreadEnd would run into its timeout.
        libburn().msgs_set_severities(const_cast<char *>("DEBUG"), const_cast<char *>("NEVER"),
                                      const_cast<char *>("libburn: "));
        std::atexit([] { libburn().finish(); });
    });
}

std::optional<BurnMessage> takeBurnFailure()
{
    std::lock_guard guard(logLock());
    pump();
    // The first message with a system reason is the cause; the summaries after it say less.
    std::optional<BurnMessage> worst;
    // A later, more severe message without a system error does not displace an earlier one with
    // ENOSPC.
    for (const BurnMessage &message : kept()) {
        if (message.osErrno) {
            worst = message;
            break;
        }
        if (!worst || message.rank > worst->rank)
            worst = message;
    }
    kept().clear();
    return worst;
}

void clearBurnMessages()
{
    std::lock_guard guard(logLock());
    pump();
    kept().clear();
}

bool waitForWriteThreadEnd(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    // The lock is released before each sleep so other threads can reach the messages. The queue is
    // looked at once even with a timeout of 0.
    for (;;) {
        {
            std::lock_guard guard(logLock());
            if (pump())
                return true;
        }
        if (waited.elapsed() > milliseconds)
            return false;
        usleep(20000);
    }
}

} // namespace quenlo::disc
