/*
 * Shares an operation's state between the threads that do the work and the one that shows it. The
 * counters are independent atomics and the current path has a mutex; snapshot reads them one after
 * another, so its numbers may come from slightly different moments.
 */
#include "progress.h"

#include "shellerror.h"

namespace quenlo::shell {

void Progress::setTotals(qint64 bytes, qint64 items)
{
    m_bytesTotal.store(bytes, std::memory_order_relaxed);
    m_itemsTotal.store(items, std::memory_order_relaxed);
}

void Progress::startItem(const std::string &path)
{
    std::lock_guard lock(m_currentLock);
    m_current = path;
}

void Progress::addBytes(qint64 bytes) { m_bytesDone.fetch_add(bytes, std::memory_order_relaxed); }

void Progress::finishItem() { m_itemsDone.fetch_add(1, std::memory_order_relaxed); }

Progress::Snapshot Progress::snapshot() const
{
    Snapshot snap;
    {
        // The lock is needed only for the string; the counters rely on no order among themselves,
        // hence relaxed.
        std::lock_guard lock(m_currentLock);
        snap.current = displayPath(m_current);
    }
    snap.bytesDone = m_bytesDone.load(std::memory_order_relaxed);
    snap.bytesTotal = m_bytesTotal.load(std::memory_order_relaxed);
    snap.itemsDone = m_itemsDone.load(std::memory_order_relaxed);
    snap.itemsTotal = m_itemsTotal.load(std::memory_order_relaxed);
    snap.cancelRequested = cancelRequested();
    snap.bufferFill = m_bufferFill.load(std::memory_order_relaxed);
    return snap;
}

} // namespace quenlo::shell
