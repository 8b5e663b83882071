#pragma once

#include <QString>

namespace quenlo {

// A hold on a folder that only one holder at a time may have, across processes; nothing is
// written into the folder. It ends with the object, or with the process however it ends.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    ~FolderLock();

    enum class Result { Held, Busy, Failed };
    // Takes the lock on `folder`, giving up the one held before unless it is the same folder.
    // Busy: another holder has it; Failed: the folder cannot be opened (errno in error()).
    Result take(const QString &folder);
    // Waits up to `milliseconds` for the lock while another holder has it.
    Result takeWaiting(const QString &folder, int milliseconds);
    void release();
    bool held() const { return m_fd >= 0; }
    // Whether the lock held is on `folder` (the same folder by what it is, not by its path).
    bool isOn(const QString &folder) const;
    int error() const { return m_error; }

private:
    int m_fd = -1;   // the folder held open (Linux: the flock is on it)
    int m_hold = -1; // Windows: the named mutex that holds it (folderlock_win.cpp)
    int m_error = 0;
};

} // namespace quenlo
