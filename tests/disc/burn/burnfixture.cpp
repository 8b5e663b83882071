/*
 * Supplies the burn tests with images, tool runs and libburn sources, either read from a file or
 * computed from a byte pattern. A held source pauses in its read callback just before a chosen
 * byte, and the test and the burn talk through the atomic flags of the HeldStream they share.
 * HeldWrite runs writeImage on such a source in its own thread; its results may be read only after
 * finish() has joined that thread.
 */
#include "burnfixture.h"

#include "base/error.h"
#include "disc/burn/burndrive.h"
#include "disc/burn/burnwriter.h"
#include "progress/progress.h"
#include "testsupport.h"

#include "disc/burn/libburnapi.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <cstdlib>

using namespace burn;

namespace quenlo::testing {

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    // qFail records the failure but does not leave the calling test, so the caller still gets a
    // ToolRun, with exit code -1.
    if (!process.waitForStarted(10000)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot start %1").arg(program)), __FILE__, __LINE__);
        return run;
    }
    process.waitForFinished(120000);
    // A crashed tool is given -1, so it cannot pass for one that ended with 0.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

QString makeIsoImage(const QString &workDir, const QString &label, const QList<QPair<QString, QByteArray>> &files)
{
    // The tree is not emptied first, so a second image made in the same workDir would also hold
    // the first one's files.
    const QString tree = workDir + QStringLiteral("/tree");
    for (const auto &[name, bytes] : files)
        makeFile(tree + u'/' + name, bytes);
    const QString image = workDir + QStringLiteral("/image.iso");
    const ToolRun run =
        runTool(QStringLiteral("xorriso"),
                {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"), QStringLiteral("-J"),
                 QStringLiteral("-R"), QStringLiteral("-V"), label, QStringLiteral("-o"), image, tree});
    if (run.exitCode != 0 || !QFile::exists(image)) {
        QTest::qFail(qPrintable(QStringLiteral("xorriso made no image: %1").arg(run.output)), __FILE__, __LINE__);
        return QString();
    }
    return image;
}

namespace {

char patternByte(qint64 at)
{
    // The value depends on the position alone, so any range can be computed again for comparison.
    // The at / 2048 term makes neighbouring sectors differ: byte 0 is 13, byte 2048 is 14.
    return char((at * 7 + at / 2048 + 13) & 0xff);
}

struct HeldData {
    std::shared_ptr<HeldStream> stream;
    qint64 at = 0;
    qint64 fixedSize = 0;
};

int heldRead(burn_source *source, unsigned char *buffer, int size)
{
    auto *data = static_cast<HeldData *>(source->data);
    HeldStream &stream = *data->stream;
    if (data->at >= stream.size)
        return 0;
    // A read that ends exactly at holdAt still passes; the first one that would go beyond it
    // waits, before any of its bytes are delivered.
    if (data->at + size > stream.holdAt && !stream.released.load()) {
        stream.holding = true;
        // After about a minute of sleeps the read goes on unreleased, so a forgotten release does
        // not block the burn for good.
        for (int waited = 0; !stream.released.load() && waited < 60000; waited += 2)
            QThread::msleep(2);
        stream.holding = false;
    }
    const int n = int(std::min<qint64>(size, stream.size - data->at));
    for (int i = 0; i < n; ++i)
        buffer[i] = static_cast<unsigned char>(patternByte(data->at + i));
    data->at += n;
    return n;
}

off_t heldSize(burn_source *source)
{
    auto *data = static_cast<HeldData *>(source->data);
    // Zero stands for "no size set", in which case the stream's own size is reported.
    return data->fixedSize ? data->fixedSize : data->stream->size;
}

int heldSetSize(burn_source *source, off_t size)
{
    static_cast<HeldData *>(source->data)->fixedSize = size;
    return 1;
}

void heldFree(burn_source *source)
{
    // Only the data is deleted here; libburn frees the source structure itself, which is why
    // heldSource takes it from calloc and not from new.
    delete static_cast<HeldData *>(source->data);
}

} // namespace

QByteArray HeldStream::patternUpTo(qint64 bytes) const
{
    QByteArray out(bytes, Qt::Uninitialized);
    for (qint64 i = 0; i < bytes; ++i)
        out[i] = patternByte(i);
    return out;
}

burn_source *heldSource(std::shared_ptr<HeldStream> stream)
{
    auto *source = static_cast<burn_source *>(calloc(1, sizeof(burn_source)));
    source->refcount = 1;
    source->read = heldRead;
    source->get_size = heldSize;
    source->set_size = heldSetSize;
    source->free_data = heldFree;
    source->data = new HeldData{std::move(stream)};
    return source;
}

burn_source *fileSource(const QString &path)
{
    return quenlo::disc::libburn().file_source_new(QFile::encodeName(path).constData(), nullptr);
}

HeldWrite::HeldWrite(disc::BurnDrive &drive, std::shared_ptr<HeldStream> stream, Progress &progress)
    : m_stream(stream)
{
    // The thread uses drive and progress by reference, so both must outlive this object.
    m_thread = std::thread([this, &drive, &progress] {
        try {
            // An exception that left the thread function would terminate the program, so the
            // error's text is stored for the test instead.
            checksum = disc::writeImage(drive, heldSource(m_stream), m_stream->size, disc::WriteSettings{}, progress);
        } catch (const RuntimeError &error) {
            failure = error.message();
        }
    });
}

void HeldWrite::finish()
{
    m_stream->released = true;
    // The destructor calls finish() again after a test has done so; a thread already joined is not
    // joinable and is skipped.
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace quenlo::testing
