// bench_disc_image write <folder> <image>   prints the seconds of build + write, the peak RSS in
//                                           KB and the seconds of the build (walk, checks, size)
// bench_disc_image make <folder> <files> <megabytes>   a tree of <files> files in folders of 100
#include "disc/discimage.h"
#include "disc/imagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

using namespace quenlo;

namespace {

int write(const QString &folder, const QString &image)
{
    const auto start = std::chrono::steady_clock::now();
    auto built_at = start;
    try {
        Progress progress;
        const disc::DiscImage built = disc::DiscImage::build(folder, QStringLiteral("Bench"), &progress);
        built_at = std::chrono::steady_clock::now();
        disc::writeImageFile(built, image, progress);
    } catch (const disc::DiscError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double building = std::chrono::duration<double>(built_at - start).count();
    std::printf("%.4f %ld %.4f\n", seconds, usage.ru_maxrss, building);
    return 0;
}

// Sizes spread from a few bytes to a few hundred KB, as programs' files are; their sum is the
// total asked for.
int make(const QString &folder, int files, qint64 megabytes)
{
    QRandomGenerator random(2026);
    const qint64 total = megabytes * 1000 * 1000;
    const qint64 mean = total / files;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char(random.bounded(256));
    qint64 left = total;
    for (int i = 0; i < files; ++i) {
        const QString dir = QStringLiteral("%1/Категория %2/Программа %3").arg(folder).arg(i / 2000).arg(i / 100);
        if (i % 100 == 0)
            QDir().mkpath(dir);
        qint64 size = i == files - 1 ? left : std::min<qint64>(left, qint64(random.bounded(double(2 * mean))));
        left -= size;
        QFile file(QStringLiteral("%1/файл %2.dat").arg(dir).arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        while (size > 0) {
            const qint64 n = std::min<qint64>(size, block.size());
            file.write(block.constData() + random.bounded(int(block.size() - n + 1)), n);
            size -= n;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "write")
        return write(args[2], args[3]);
    if (args.size() == 5 && args[1] == "make")
        return make(args[2], args[3].toInt(), args[4].toLongLong());
    std::fprintf(stderr, "usage: bench_disc_image write <folder> <image> | make <folder> <files> <megabytes>\n");
    return 2;
}
