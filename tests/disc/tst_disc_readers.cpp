// Images of our writer read by tools written by others: each reader's tree compared byte for
// byte with the folder, through Joliet (7-Zip, isoinfo -J), Rock Ridge (xorriso, bsdtar,
// isoinfo -R) and the primary tree (isoinfo -l, isovfy).
#include "disc/discimage.h"
#include "disc/imagefile.h"
#include "isoreaders.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

using namespace quenlo;
using namespace quenlo::disc;
using namespace quenlo::testing;

namespace {

using Fixture = std::function<void(const QString &folder)>;

QString writeImage(const QString &folder, const QString &output)
{
    Progress progress;
    writeImageFile(DiscImage::build(folder, QStringLiteral("Диск 2027"), &progress), output, progress);
    return output;
}

QString deepPath(int levels)
{
    QStringList parts;
    for (int i = 0; i < levels; ++i)
        parts << QStringLiteral("д%1").arg(i % 10);
    return parts.join(u'/');
}

} // namespace

class TestDiscReaders : public QObject {
    Q_OBJECT
private slots:
    void everyReaderSeesTheFolder_data();
    void everyReaderSeesTheFolder();
    void fileOverFourGiB();
};

void TestDiscReaders::everyReaderSeesTheFolder_data()
{
    QTest::addColumn<Fixture>("fixture");

    QTest::newRow("Cyrillic names") << Fixture([](const QString &f) {
        makeFile(f + "/AutoRun.inf", "[autorun]\r\nOPEN=Autorun.exe\r\n");
        makeFile(f + "/Игры/Редактор текста/редактор.exe", randomBytes(300'000, 1));
        makeFile(f + "/Игры/Редактор текста/описание.txt", "Текст");
        makeFile(f + "/Софт/ёлка.exe", randomBytes(4097, 2));
        makeFile(f + "/Утилиты/Ёж и ещё/файл без точки", randomBytes(2048, 3));
    });
    // Names the primary tree maps to one: all of them still there, each under its own name.
    QTest::newRow("names equal in d-characters") << Fixture([](const QString &f) {
        for (const char *name : {"a-b.txt", "a_b.txt", "a b.txt", "a+b.txt", "a.b.txt"})
            makeFile(f + "/Same/" + QString::fromLatin1(name), name);
        for (int i = 0; i < 12; ++i)
            makeFile(f + QStringLiteral("/Same/%1 %2.exe").arg(QString(40, u'x')).arg(i), randomBytes(10, quint32(i)));
        for (const QString &name : {QStringLiteral("Игры"), QStringLiteral("Софт"), QStringLiteral("Утил")})
            makeFile(f + u'/' + name + "/a.txt", name.toUtf8());
        makeFile(f + "/.hidden/.profile", "dot names");
    });
    QTest::newRow("names and paths at the limits") << Fixture([](const QString &f) {
        makeFile(f + u'/' + QString(99, u'щ') + ".exe", "103 characters");
        makeFile(f + u'/' + QString(103, u'n'), "103 Latin characters, no dot");
        QString longest = QString(50, u'd') + u'/' + QString(50, u'е') + u'/';
        longest += QString(120 - longest.size() - 4, u'f') + ".txt";
        makeFile(f + u'/' + longest, "a path of 120");
        const QString deep = deepPath(38) + "/f.txt"; // 119 characters, 38 folders deep
        makeFile(f + u'/' + deep, "deep");
        // A folder of many sectors, and many continuation areas for its long names.
        for (int i = 0; i < 300; ++i)
            makeFile(f + QStringLiteral("/Много/%1 %2.dat").arg(QString(90, u'ж')).arg(i), randomBytes(i, quint32(i)));
    });
    QTest::newRow("empty files and folders") << Fixture([](const QString &f) {
        makeFile(f + "/empty.txt", QByteArray());
        makeFile(f + "/Игры/пусто.exe", QByteArray());
        QDir().mkpath(f + "/Пустая папка");
        QDir().mkpath(f + "/Outer/Inner/Innermost");
        makeFile(f + "/sector/one", randomBytes(1, 1));
        makeFile(f + "/sector/2047", randomBytes(2047, 2));
        makeFile(f + "/sector/2048", randomBytes(2048, 3));
        makeFile(f + "/sector/2049", randomBytes(2049, 4));
    });
    QTest::newRow("nothing at all") << Fixture([](const QString &) {});
    QTest::newRow("100,000 files") << Fixture([](const QString &f) {
        for (int d = 0; d < 1000; ++d) {
            const QString program = f + QStringLiteral("/Категория %1/Программа %2").arg(d / 100).arg(d);
            QDir().mkpath(program);
            for (int i = 0; i < 100; ++i)
                makeFile(program + QStringLiteral("/файл %1.dat").arg(i), QByteArray((d * 100 + i) % 3000, 'x'));
        }
    });
}

void TestDiscReaders::everyReaderSeesTheFolder()
{
    QFETCH(Fixture, fixture);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    QDir().mkpath(folder);
    fixture(folder);
    const QString image = writeImage(folder, dir.filePath("disc.iso"));
    const QStringList wrong = isoread::readersDisagree(image, folder);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// Level 3: a file above 4 GiB in several extents. Sparse, so the image (whose writer leaves
// holes) and xorriso's extraction cost no disk; the other readers only list it, and isovfy
// knows no multi-extent files.
void TestDiscReaders::fileOverFourGiB()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    const qint64 size = (qint64(4) << 30) + 1;
    makeFile(folder + "/small.txt", "small");
    {
        QFile big(folder + "/Образы/big.bin");
        QDir().mkpath(folder + "/Образы");
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(size));
        QVERIFY(big.seek(size - 5) && big.write("tail!") == 5);
        QVERIFY(big.seek(qint64(0xFFFFF800) - 3) && big.write("across") == 6); // where the first extent ends
    }
    const QString image = writeImage(folder, dir.filePath("disc.iso"));
    // isoinfo lists each extent as a file of its own.
    QStringList wrong = isoread::readersDisagree(image, folder, isoread::Xorriso);

    // 7-Zip and bsdtar join the extents to the file's whole size.
    for (const auto &[program, args] : {std::pair{QStringLiteral("7z"), QStringList{"l", image}},
                                        std::pair{QStringLiteral("bsdtar"), QStringList{"-tvf", image}}}) {
        QProcess lister;
        lister.start(program, args);
        QVERIFY2(lister.waitForFinished(60000) && lister.exitCode() == 0, qPrintable(program));
        const QByteArray listing = lister.readAllStandardOutput();
        if (!listing.contains(QByteArray::number(size)))
            wrong << program + ": no file of " + QString::number(size) + " bytes in\n" + QString::fromUtf8(listing);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestDiscReaders)
#include "tst_disc_readers.moc"
