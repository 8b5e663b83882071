#pragma once

#include "fileops/shell/copyengine.h"
#include "progress/progress.h"

#include <QFile>
#include <QString>

#include <atomic>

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
