#pragma once

#include "base/tempfile.h"
#include "fileops/shell/copyengine.h"
#include "progress/progress.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <functional>
#include <utility>

namespace quenlo::testing {

// Asks to stop once `afterChunks` chunks of work were reported.
class CancellingProgress : public Progress {
public:
    explicit CancellingProgress(int afterChunks)
        : m_left(afterChunks)
    {}
    void addBytes(qint64 bytes) override
    {
        Progress::addBytes(bytes);
        if (--m_left == 0)
            requestCancel();
    }

private:
    std::atomic<int> m_left;
};

// Runs `pause` once, when the first bytes have been copied: a copy paused after its first file
// (one chunk), so a test can change the folders under it without depending on timing.
class PausingProgress : public Progress {
public:
    explicit PausingProgress(std::function<void()> pause)
        : m_pause(std::move(pause))
    {}
    void addBytes(qint64 bytes) override
    {
        Progress::addBytes(bytes);
        if (m_pause)
            std::exchange(m_pause, nullptr)();
    }

private:
    std::function<void()> m_pause;
};

// The one temporary folder of the scheme in `folder`, or "".
inline QString temporaryFolderIn(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (tempfile::isTemporary(QFile::encodeName(name).toStdString()))
            return folder + "/" + name;
    return {};
}

// A copy of one source to one destination without questions.
inline shell::CopyRequest copyRequest(const QString &source, const QString &destination)
{
    shell::CopyRequest copy;
    copy.sources = {QFile::encodeName(source).toStdString()};
    copy.destinations = {QFile::encodeName(destination).toStdString()};
    copy.confirm = false;
    return copy;
}

} // namespace quenlo::testing
