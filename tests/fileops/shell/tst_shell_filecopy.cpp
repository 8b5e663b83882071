// File contents at scale: holes of sparse files stay holes, and the copy uses no more threads
// than the CPUs the process may run on.
#include "ui/messagebox.h"
#include "fileops/shell/copyengine.h"
#include "fileops/shell/messageprompts.h"
#include "progress/progress.h"
#include "shellfixtures.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quenlo;
using namespace quenlo::shell;
using namespace quenlo::testing;

namespace {

// Builds files made mostly of holes and a folder of many small files, runs CopyEngine on them and
// checks contents, disk use, progress and threads. makeSparse lays out a source, and
// allocatedBytes then tells what source and copy take on disk, which their sizes and contents
// cannot show. ThreadRecorder takes the place of the plain Progress where threads are counted. The
// thread test narrows the CPU mask before it creates the engine and puts the old mask back on
// leaving. Both tests skip where the machine cannot show the effect.
constexpr qint64 kMiB = 1 << 20;

// st_blocks counts units of 512 bytes whatever the file system's own block size, so 16 blocks are
// 8192 bytes on disk. A failed stat gives -1.
qint64 allocatedBytes(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// A file of `size` bytes with data written at the given offsets, the rest holes.
bool makeSparse(const QString &path, qint64 size, const QList<qint64> &dataAt)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    // Setting the length writes no data, so whatever the loop below leaves out stays a hole and
    // reads as zeros.
    bool ok = ::ftruncate(fd, size) == 0;
    for (qint64 offset : dataAt) {
        // The text depends on the offset, so data copied to the wrong place shows in the
        // comparison: offset 0 gives 1000 bytes of "0", 39 MiB gives "40894464" a thousand times,
        // 8000 bytes.
        const QByteArray block = QByteArray::number(offset).repeated(1000).left(64 << 10);
        ok = ok && ::pwrite(fd, block.constData(), size_t(block.size()), offset) == block.size();
    }
    // close comes first in the condition so that the descriptor is released after a failed write
    // too.
    return ::close(fd) == 0 && ok;
}

// Which threads did the copying.
class ThreadRecorder : public Progress {
public:
    void addBytes(qint64 bytes) override
    {
        Progress::addBytes(bytes);
        // Copying threads may report at the same moment, and QSet does not stand concurrent
        // inserts.
        std::lock_guard lock(m_lock);
        m_threads.insert(std::hash<std::thread::id>()(std::this_thread::get_id()));
    }
    qsizetype threads()
    {
        std::lock_guard lock(m_lock);
        return m_threads.size();
    }

private:
    std::mutex m_lock;
    QSet<std::size_t> m_threads;
};

} // namespace

class TestShellFileCopy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MessageBoxes::setHeadless(true); }
    void holesStayHoles_data();
    void holesStayHoles();
    void threadsWithinAllowedCpus();

private:
    MessagePrompts m_prompts;
};

void TestShellFileCopy::holesStayHoles_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QList<qint64>>("dataAt");
    QTest::addColumn<bool>("fromTmpfs"); // another file system: the kernel copy is refused there
    QTest::newRow("hole in the middle") << 40 * kMiB << QList<qint64>{0, 39 * kMiB} << false;
    QTest::newRow("hole at the start") << 40 * kMiB << QList<qint64>{39 * kMiB} << false;
    QTest::newRow("hole at the end") << 40 * kMiB << QList<qint64>{0} << false;
    QTest::newRow("only a hole") << 40 * kMiB << QList<qint64>{} << false;
    QTest::newRow("many small holes") << 8 * kMiB << QList<qint64>{0, 1 * kMiB, 3 * kMiB, 5 * kMiB, 7 * kMiB} << false;
    QTest::newRow("across file systems") << 40 * kMiB << QList<qint64>{0, 20 * kMiB, 39 * kMiB} << true;
}

void TestShellFileCopy::holesStayHoles()
{
    QFETCH(qint64, size);
    QFETCH(QList<qint64>, dataAt);
    QFETCH(bool, fromTmpfs);

    QTemporaryDir target;
    QVERIFY(target.isValid());
    std::unique_ptr<QTemporaryDir> sourceDir;
    if (fromTmpfs) {
        if (!QFileInfo(u"/dev/shm"_qs).isWritable())
            QSKIP("no /dev/shm here");
        sourceDir = std::make_unique<QTemporaryDir>(u"/dev/shm/quenlo-test-XXXXXX"_qs);
    } else {
        // Inside the target folder, so both lie on one file system; declared after `target`, the
        // source folder is also removed before it.
        sourceDir = std::make_unique<QTemporaryDir>(target.path() + u"/source-XXXXXX"_qs);
    }
    QVERIFY(sourceDir->isValid());
    const QString source = sourceDir->filePath(u"disc.img"_qs);
    QVERIFY(makeSparse(source, size, dataAt));
    if (allocatedBytes(source) >= size)
        QSKIP("this file system does not keep holes");

    Progress progress;
    CopyEngine engine(m_prompts, progress, CopyTuning{1 << 20, 1});
    const QString copy = target.filePath(u"Disc/disc.img"_qs);
    QVERIFY(!engine.run(copyRequest(source, copy)).failed());

    // Holes read as zeros, so a copy that wrote them out would pass this comparison; only the disk
    // use below tells the two apart.
    QCOMPARE(readBytes(copy), readBytes(source));
    // The data blocks and a little for the file system's own rounding, not the holes.
    QVERIFY2(
        allocatedBytes(copy) <= allocatedBytes(source) + 256 * 1024,
        qPrintable(
            QStringLiteral("source %1 bytes on disk, copy %2").arg(allocatedBytes(source)).arg(allocatedBytes(copy))));
    // Holes count as done work: the first row holds 9000 bytes of data, yet progress must reach
    // the full 40 MiB.
    QCOMPARE(progress.snapshot().bytesDone, size);
}

void TestShellFileCopy::threadsWithinAllowedCpus()
{
    cpu_set_t all;
    QCOMPARE(::sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2)
        QSKIP("needs two CPUs");
    cpu_set_t two;
    CPU_ZERO(&two);
    // Takes the first two CPUs of the allowed set, not simply 0 and 1: from {4, 5, 6} it picks {4,
    // 5}.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    QCOMPARE(::sched_setaffinity(0, sizeof two, &two), 0);
    // The mask belongs to the calling thread and would otherwise stay narrowed after this test.
    // Threads started from here on inherit it.
    const auto restore = qScopeGuard([&] { ::sched_setaffinity(0, sizeof all, &all); });

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath(u"Editor"_qs)));
    for (int i = 0; i < 400; ++i)
        writeBytes(dir.filePath(QStringLiteral("Editor/part%1.bin").arg(i)), QByteArray(100 + i, 'x'));

    ThreadRecorder progress;
    CopyEngine engine(m_prompts, progress);
    QVERIFY(!engine.run(copyRequest(dir.filePath(u"Editor"_qs), dir.filePath(u"Disc/Editor"_qs))).failed());
    QCOMPARE(QDir(dir.filePath(u"Disc/Editor"_qs)).entryList(QDir::Files).size(), 400);
    // The lower bound matters too: with no reported bytes the count would be 0 and the upper bound
    // alone would pass.
    QVERIFY2(progress.threads() >= 1 && progress.threads() <= 2,
             qPrintable(QStringLiteral("%1 threads copied").arg(progress.threads())));
}

QTEST_MAIN(TestShellFileCopy)
#include "tst_shell_filecopy.moc"
