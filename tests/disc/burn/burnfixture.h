#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace burn {
struct burn_source;
}

namespace quenlo::disc {
class BurnDrive;
}
namespace quenlo {
class Progress;
}

namespace quenlo::testing {

// An ISO 9660 image with Joliet, made by xorriso from files of the given names and contents.
// Returns an empty path (and fails the test) when xorriso cannot make it.
QString makeIsoImage(const QString &workDir, const QString &label, const QList<QPair<QString, QByteArray>> &files);

// Output of a program, with its exit code; the test fails when it cannot start.
struct ToolRun {
    int exitCode = -1;
    QString output;
};
ToolRun runTool(const QString &program, const QStringList &arguments);

// A source of `size` bytes of a fixed pattern that stops at byte `holdAt` until released.
struct HeldStream {
    std::atomic<bool> released{false};
    std::atomic<bool> holding{false};
    qint64 size = 0;
    qint64 holdAt = 0;
    QByteArray patternUpTo(qint64 bytes) const;
};
burn::burn_source *heldSource(std::shared_ptr<HeldStream> stream);

// writeImage of a held stream on a thread of its own, so a test can act while it is held.
class HeldWrite {
public:
    HeldWrite(disc::BurnDrive &drive, std::shared_ptr<HeldStream> stream, Progress &progress);
    ~HeldWrite() { finish(); }
    // Releases the stream and waits for the write to end.
    void finish();

    std::optional<QByteArray> checksum; // set when the write returned
    QString failure;                    // the error's text when it threw

private:
    std::shared_ptr<HeldStream> m_stream;
    std::thread m_thread;
};

burn::burn_source *fileSource(const QString &path);

} // namespace quenlo::testing
