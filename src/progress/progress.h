#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace quenlo {

// What an engine has done so far, and the user's wish to stop. Engines write it from their
// threads; the progress window reads it.
class Progress {
public:
    struct Snapshot {
        QString current;
        qint64 bytesDone = 0;
        qint64 bytesTotal = 0;
        qint64 itemsDone = 0;
        qint64 itemsTotal = 0;
        bool cancelRequested = false;
        int bufferFill = -1; // percent, for a burner; -1 when there is none
    };

    virtual ~Progress() = default;

    void setTotals(qint64 bytes, qint64 items);
    // Items are started and finished by the thread that works on them; a thread's next item
    // ends its previous one.
    void startItem(const std::string &path);
    virtual void addBytes(qint64 bytes);
    void finishItem();
    // A new phase of the same work counts its bytes from zero again.
    void setBytesDone(qint64 bytes) { m_bytesDone.store(bytes, std::memory_order_relaxed); }
    void setBufferFill(int percent) { m_bufferFill.store(percent, std::memory_order_relaxed); }

    void requestCancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool cancelRequested() const { return m_cancel.load(std::memory_order_relaxed); }

    Snapshot snapshot() const;

private:
    struct Started {
        std::string path;
        quint64 order = 0;
    };
    mutable std::mutex m_currentLock;
    // Several threads copy at once: "current" is the newest item still being worked on, so a
    // small file done in passing does not hide the large one still in progress.
    std::map<std::thread::id, Started> m_inFlight;
    std::string m_lastEnded;
    quint64 m_started = 0;
    std::atomic<qint64> m_bytesDone{0};
    std::atomic<qint64> m_bytesTotal{0};
    std::atomic<qint64> m_itemsDone{0};
    std::atomic<qint64> m_itemsTotal{0};
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_bufferFill{-1};
};

} // namespace quenlo
