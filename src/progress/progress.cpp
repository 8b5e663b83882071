/*
 * Keeps the running figures of an operation: totals and counts in relaxed atomics, and under one
 * mutex the path each thread has in hand. Working threads report through startItem, addBytes and
 * finishItem, and snapshot copies it all out for display. The counters are read one after another,
 * so a snapshot may mix slightly different moments.
 */
#include "progress.h"

#include "base/paths.h"

namespace quenlo {

void Progress::setTotals(qint64 bytes, qint64 items)
{
    m_bytesTotal.store(bytes, std::memory_order_relaxed);
    m_itemsTotal.store(items, std::memory_order_relaxed);
}

void Progress::startItem(const std::string &path)
{
    std::lock_guard lock(m_currentLock);
    // A start replaces whatever entry the thread still had, without counting it as done; the
    // rising number lets snapshot pick the newest.
    m_inFlight[std::this_thread::get_id()] = Started{path, ++m_started};
}

void Progress::addBytes(qint64 bytes)
{
    m_bytesDone.fetch_add(bytes, std::memory_order_relaxed);
}

void Progress::finishItem()
{
    m_itemsDone.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(m_currentLock);
    // A thread with nothing in hand still adds to the count, but the last name stays.
    if (auto item = m_inFlight.find(std::this_thread::get_id()); item != m_inFlight.end()) {
        m_lastEnded = std::move(item->second.path);
        m_inFlight.erase(item);
    }
}

Progress::Snapshot Progress::snapshot() const
{
    Snapshot snap;
    {
        std::lock_guard lock(m_currentLock);
        const Started *newest = nullptr;
        for (const auto &[thread, started] : m_inFlight)
            if (!newest || started.order > newest->order)
                newest = &started;
        // Between two items the one just done stays named rather than the line going blank.
        snap.current = nativepath::decode(newest ? newest->path : m_lastEnded);
    }
    snap.bytesDone = m_bytesDone.load(std::memory_order_relaxed);
    snap.bytesTotal = m_bytesTotal.load(std::memory_order_relaxed);
    snap.itemsDone = m_itemsDone.load(std::memory_order_relaxed);
    snap.itemsTotal = m_itemsTotal.load(std::memory_order_relaxed);
    snap.cancelRequested = cancelRequested();
    snap.bufferFill = m_bufferFill.load(std::memory_order_relaxed);
    return snap;
}

} // namespace quenlo
