// A "disc" on a small file system: an image larger than it is refused before anything is
// written, and a medium that fills up during the write is a write error, never a success.
#include "base/error.h"
#include "burnfixture.h"
#include "disc/burn/burndrive.h"
#include "disc/burn/burnmedium.h"
#include "disc/burn/burnwriter.h"
#include "progress/progress.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

using namespace quenlo;
using namespace quenlo::disc;
using namespace quenlo::testing;

namespace {

constexpr qint64 kMedium = 4 * 1024 * 1024;
QString g_mount;

QString stdio(const QString &path)
{
    return QStringLiteral("stdio:") + path;
}

} // namespace

class TestSmallMedium : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        for (const QString &name : QDir(g_mount).entryList(QDir::Files))
            QFile::remove(g_mount + u'/' + name);
    }

    void imageLargerThanTheMediumIsRefused()
    {
        const QString disc = g_mount + QStringLiteral("/disc.iso");
        BurnDrives::setScanAddresses({stdio(disc)});
        const QList<DriveInfo> drives = scanDrives();
        BurnDrives::clearScanAddresses();
        QCOMPARE(drives.size(), 1);
        const qint64 freeBytes = drives[0].medium.freeBytes;
        QVERIFY2(freeBytes > 0 && freeBytes <= kMedium, qPrintable(QString::number(freeBytes)));

        const qint64 image = 6 * 1000 * 1000;
        const BurnDecision decision = decideBurn(drives[0], image);
        QCOMPARE(decision.step, BurnStep::Refuse);
        QCOMPARE(decision.refusal,
                 QStringLiteral("Образ диска (6 МБ) больше свободного места на диске (%1 МБ). Ничего не "
                                "записано.")
                     .arg(freeBytes / 1000000));

        // The writer refuses too, on its own, before a byte goes out.
        auto stream = std::make_shared<HeldStream>();
        stream->size = image;
        stream->holdAt = image;
        BurnDrive drive(stdio(disc));
        Progress progress;
        try {
            writeImage(drive, heldSource(stream), image, WriteSettings{}, progress);
            QFAIL("an image larger than the medium was written");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.message(), decision.refusal);
        }
        QVERIFY(!QFileInfo::exists(disc) || QFileInfo(disc).size() == 0);
    }

    void mediumFillingUpIsAWriteError()
    {
        const QString disc = g_mount + QStringLiteral("/disc.iso");
        auto stream = std::make_shared<HeldStream>();
        stream->size = 3 * 1024 * 1024;
        stream->holdAt = 64 * 1024;
        BurnDrive drive(stdio(disc));
        Progress progress;
        HeldWrite burning(drive, stream, progress);
        QElapsedTimer waited;
        waited.start();
        while (!stream->holding.load() && waited.elapsed() < 60000)
            QThread::msleep(5);
        // Something else takes the space while the image is on its way.
        makeFile(g_mount + QStringLiteral("/other.bin"), qint64(0));
        QFile other(g_mount + QStringLiteral("/other.bin"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (other.write(block) == block.size()) {}
        other.close();
        burning.finish();
        QVERIFY(!burning.checksum);
        QVERIFY2(burning.failure.startsWith(QStringLiteral("Ошибка записи диска: ")), qPrintable(burning.failure));
        QVERIFY2(burning.failure.contains(QStringLiteral("No space left on device")), qPrintable(burning.failure));
    }
};

namespace {

bool writeProcFile(const char *path, const std::string &text)
{
    FILE *f = std::fopen(path, "w");
    if (!f)
        return false;
    const bool ok = std::fputs(text.c_str(), f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// A mount namespace of the test's own, so the small file system needs no privileges on the
// machine and leaves nothing behind. Root needs no user namespace for it (and may be in a
// chroot, where a user namespace is refused); anyone else maps themselves to root in one.
bool enterMountNamespace()
{
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (uid == 0) {
        if (unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        if (!writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // Our mounts must not reach the machine's namespace.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread starts: a process with threads cannot enter a user namespace.
    if (!enterMountNamespace()) {
        std::fprintf(stderr, "SKIP: this machine gives no mount namespace: %s\n", std::strerror(errno));
        return 77;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir mountPoint;
    g_mount = mountPoint.path();
    const QByteArray options = "size=" + QByteArray::number(kMedium);
    if (mount("tmpfs", QFile::encodeName(g_mount).constData(), "tmpfs", 0, options.constData()) != 0) {
        std::fprintf(stderr, "SKIP: this machine gives no mount namespace for a small file system: %s\n",
                     std::strerror(errno));
        return 77;
    }
    TestSmallMedium test;
    const int result = QTest::qExec(&test, argc, argv);
    umount(QFile::encodeName(g_mount).constData());
    return result;
}

#include "tst_burn_smallmedium.moc"
