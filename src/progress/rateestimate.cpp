/*
 * Keeps recent samples in a sliding window and takes the speed from its two ends, then divides the
 * remaining work by that speed. Both queries give no value until sample has supplied enough
 * history.
 */
#include "rateestimate.h"

#include <cmath>

namespace quenlo {

void RateEstimate::sample(qint64 elapsedMs, qint64 done, qint64 total)
{
    const bool restart =
        m_points.empty() || total != m_total || done < m_points.back().done || elapsedMs < m_points.back().ms;
    if (restart) {
        m_points.clear();
        m_total = total;
        m_startMs = elapsedMs;
    }
    m_points.push_back({elapsedMs, done});
    // One point at or before the window's start stays, so the window always spans it whole.
    while (m_points.size() > 2 && m_points[1].ms <= elapsedMs - kWindowMs)
        m_points.pop_front();
}

std::optional<double> RateEstimate::perSecond() const
{
    // The wait runs from the restart, since the front point may have slid forward.
    if (m_points.size() < 2 || m_points.back().ms - m_startMs < kFirstEstimateMs)
        return std::nullopt;
    const Point &first = m_points.front();
    const Point &last = m_points.back();
    if (last.ms <= first.ms)
        return std::nullopt;
    return double(last.done - first.done) * 1000.0 / double(last.ms - first.ms);
}

std::optional<qint64> RateEstimate::secondsLeft() const
{
    const std::optional<double> rate = perSecond();
    if (!rate || *rate <= 0 || m_total <= 0)
        return std::nullopt;
    // Done past the total leaves 0; 250 units at 100 per second give 3 seconds.
    const qint64 left = std::max<qint64>(0, m_total - m_points.back().done);
    return qint64(std::ceil(double(left) / *rate));
}

} // namespace quenlo
