#pragma once

#include <QtGlobal>
#include <deque>
#include <optional>

namespace quenlo {

// The speed of long work and the time it has left, from the amount done sampled now and then.
// The speed is taken over the last few seconds, so a slow start or a stall is soon forgotten;
// nothing is estimated until the work has run long enough to say anything.
class RateEstimate {
public:
    // `done` and `total` count bytes or items; a total of 0 is unknown. A phase that counts
    // from zero again (a burn's verification), or a new total, starts the estimate afresh.
    void sample(qint64 elapsedMs, qint64 done, qint64 total);

    // Units per second.
    std::optional<double> perSecond() const;
    // Whole seconds, rounded up; only with a known total.
    std::optional<qint64> secondsLeft() const;

    static constexpr qint64 kFirstEstimateMs = 2000;
    static constexpr qint64 kWindowMs = 5000;

private:
    struct Point {
        qint64 ms;
        qint64 done;
    };
    std::deque<Point> m_points;
    qint64 m_total = 0;
    qint64 m_startMs = 0;
};

} // namespace quenlo
