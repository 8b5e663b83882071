// The one loop that moves a file's bytes: whole contents whichever way the kernel takes, the
// bytes reported as they go, and a stop between two pieces.
#include "base/contentcopy.h"
#include "base/fd.h"
#include "testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

constexpr qint64 kMiB = 1 << 20;

struct Copied {
    ContentCopier::Result result = ContentCopier::Result::Failed;
    int err = 0;
    qint64 reported = 0;
    int looks = 0; // how often it asked whether to stop
};

// `noClone`: as after a refused reflink, so the bytes move in pieces on every file system.
Copied copyContents(const QString &from, const QString &to, qint64 pieceBytes, int stopAtLook = -1, bool noClone = false)
{
    std::atomic<bool> cloneWorks{!noClone};
    Copied copied;
    Fd in(::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC));
    Fd out(::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    struct stat st {};
    if (!in.valid() || !out.valid() || ::fstat(in.get(), &st) != 0)
        return copied;
    ContentCopier copier({pieceBytes, [&] { return ++copied.looks == stopAtLook; },
                          [&](qint64 bytes) { copied.reported += bytes; }, &cloneWorks});
    copied.result = copier.copy(in.get(), out.get(), st, copied.err);
    return copied;
}

} // namespace

class TestContentCopy : public QObject {
    Q_OBJECT
private slots:
    void copiesEveryByte_data();
    void copiesEveryByte();
    void stopsBetweenPieces();
    void pseudoFileReadToItsEnd();
};

void TestContentCopy::copiesEveryByte_data()
{
    QTest::addColumn<QString>("sourceFolder"); // "" for the same file system as the copy
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("pieceBytes");
    QTest::newRow("one small piece") << QString() << qint64(5000) << kMiB;
    QTest::newRow("pieces and a part") << QString() << 3 * kMiB + 17 << kMiB;
    // copy_file_range is refused between file systems of different kinds; sendfile takes over.
    QTest::newRow("from tmpfs") << QStringLiteral("/dev/shm") << 3 * kMiB + 17 << kMiB;
    QTest::newRow("empty") << QString() << qint64(0) << kMiB;
}

void TestContentCopy::copiesEveryByte()
{
    QFETCH(QString, sourceFolder);
    QFETCH(qint64, size);
    QFETCH(qint64, pieceBytes);
    QTemporaryDir target;
    std::unique_ptr<QTemporaryDir> other;
    if (!sourceFolder.isEmpty()) {
        if (!QFileInfo(sourceFolder).isWritable())
            QSKIP("no tmpfs to copy from here");
        other = std::make_unique<QTemporaryDir>(sourceFolder + "/quenlo-test-XXXXXX");
        QVERIFY(other->isValid());
    }
    const QString source = (other ? other->path() : target.path()) + "/source.bin";
    const QByteArray bytes = randomBytes(size, 4);
    writeBytes(source, bytes);

    const Copied copied = copyContents(source, target.filePath("copy.bin"), pieceBytes);
    QCOMPARE(copied.result, ContentCopier::Result::Done);
    QCOMPARE(readBytes(target.filePath("copy.bin")), bytes);
    QCOMPARE(copied.reported, size);
}

void TestContentCopy::stopsBetweenPieces()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("source.bin"), randomBytes(4 * kMiB, 5));
    const Copied copied = copyContents(dir.filePath("source.bin"), dir.filePath("copy.bin"), kMiB, 3, true);
    QCOMPARE(copied.result, ContentCopier::Result::Stopped);
    QCOMPARE(copied.reported, 2 * kMiB);
}

void TestContentCopy::pseudoFileReadToItsEnd()
{
    // It says it is empty and still has contents.
    const QString source = QStringLiteral("/proc/self/cmdline");
    QCOMPARE(QFileInfo(source).size(), 0);
    QTemporaryDir dir;
    const Copied copied = copyContents(source, dir.filePath("copy"), kMiB);
    QCOMPARE(copied.result, ContentCopier::Result::Done);
    const QByteArray copy = readBytes(dir.filePath("copy"));
    QVERIFY(!copy.isEmpty());
    QCOMPARE(copy, readBytes(source));
}

QTEST_GUILESS_MAIN(TestContentCopy)
#include "tst_contentcopy.moc"
