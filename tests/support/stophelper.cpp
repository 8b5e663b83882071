// Runs one piece of the program's work and stops itself (SIGSTOP) at a chosen point, so that a
// test can kill it there with SIGKILL and look at what is left:
//   copy <source> <destination> <bytes>   a shell copy, stopped once that many bytes are copied
//   image <folder> <output> <bytes>       a disc image file, the same way
//   hold <folder> <name>                  a temporary of the scheme for <name>, held open
//   lock <folder>                         the target-folder lock, held
#include "base/folderlock.h"
#include "base/tempfile.h"
#include "disc/discimage.h"
#include "disc/imagefile.h"
#include "fileops/shell/copyengine.h"
#include "progress/progress.h"
#include "fileops/shell/prompts.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace quenlo;

namespace {

class StoppingProgress : public Progress {
public:
    explicit StoppingProgress(qint64 after)
        : m_after(after)
    {}
    void addBytes(qint64 bytes) override
    {
        Progress::addBytes(bytes);
        m_done += bytes;
        if (m_done >= m_after && !m_stopped) {
            m_stopped = true;
            ::raise(SIGSTOP);
        }
    }

private:
    qint64 m_after;
    qint64 m_done = 0;
    bool m_stopped = false;
};

class NoQuestions : public shell::Prompts {
public:
    shell::ReplaceAnswer confirmReplace(const QString &) override { return shell::ReplaceAnswer::Replace; }
    bool confirmDelete(const QStringList &, bool) override { return true; }
    void showError(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == "copy" && args.size() == 4) {
        StoppingProgress progress(args[3].toLongLong());
        NoQuestions prompts;
        shell::CopyRequest copy;
        copy.sources = {QFile::encodeName(args[1]).toStdString()};
        copy.destinations = {QFile::encodeName(args[2]).toStdString()};
        copy.confirm = false;
        shell::CopyEngine engine(prompts, progress, shell::CopyTuning{64 << 10, 1});
        return engine.run(copy).failed() ? 1 : 0;
    }
    if (mode == "image" && args.size() == 4) {
        StoppingProgress progress(args[3].toLongLong());
        const disc::DiscImage image = disc::DiscImage::build(args[1], QStringLiteral("DISC"), nullptr);
        disc::writeImageFile(image, args[2], progress);
        return 0;
    }
    if (mode == "hold" && args.size() == 3) {
        const int folder = ::open(QFile::encodeName(args[1]).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        tempfile::TempFile temp;
        if (folder < 0 || temp.create(folder, QFile::encodeName(args[2]).toStdString(), 0644) != 0)
            return 1;
        if (::write(temp.fd(), "part", 4) != 4)
            return 1;
        ::raise(SIGSTOP);
        return 0;
    }
    if (mode == "lock" && args.size() == 2) {
        FolderLock lock;
        if (lock.take(args[1]) != FolderLock::Result::Held)
            return 1;
        ::raise(SIGSTOP);
        return 0;
    }
    std::fprintf(stderr, "stophelper: unknown arguments\n");
    return 2;
}
