// Files.txt on a file system that fills up: Linux mounts a small one for it.
#include "base/error.h"
#include "catalogue/catalogue.h"
#include "testsupport.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

QString saveError(const Catalogue &catalogue, const QString &path)
{
    try {
        catalogue.save(path);
    } catch (const RuntimeError &error) {
        return error.message();
    }
    return QStringLiteral("<none>");
}

} // namespace

class TestCatalogueModelPosix : public QObject {
    Q_OBJECT
private slots:
    void fullDiscIsReported();
};

void TestCatalogueModelPosix::fullDiscIsReported()
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath("disc");
    QDir().mkdir(mountPoint);
    if (::geteuid() != 0)
        QSKIP("mounting a small file system needs root rights");
    // The 64 kB limit leaves room for the short old file but not for the thousand long entries.
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here: %1").arg(strerror(errno))));
    // Declared after dir, so it runs before dir removes its folder, also when a failed QCOMPARE
    // returns early. MNT_DETACH lets the unmount succeed while a file in there is still open.
    auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH); });

    const QString path = mountPoint + "/Files.txt";
    writeBytes(path, "old\r\n");
    Catalogue catalogue;
    const QString name(100, u'x');
    for (int i = 0; i < 1000; ++i) // about 100 kB, more than the disc holds
        catalogue.addFirst(name);

    QCOMPARE(saveError(catalogue, path), QStringLiteral("Cannot write file \"%1\". Disk full").arg(path));
    QCOMPARE(readBytes(path), QByteArray("old\r\n"));
    // Hidden files are listed too, so a leftover partial file with a dot name would fail this.
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), QStringList{"Files.txt"});
}

QTEST_GUILESS_MAIN(TestCatalogueModelPosix)
#include "tst_catalogue_model_posix.moc"
