// One timed run for run.sh; prints "<wall seconds> <CPU seconds>".
//   bench_burn make <file> <MB>                      an image-sized file of varied bytes
//   bench_burn burn <image> <target> <sync> <chunk>  writeImage onto stdio:<target>
//   bench_burn copy <image> <target>                 read + write in 1 MB pieces, then fsync
//   bench_burn isoburn <folder> <target>             the wizard's road: the folder's image
//                                                    (our writer) onto stdio:<target>
//   bench_burn isofile <folder> <target>             the same image into a file (Образ диска…)
#include "disc/burn/burndrive.h"
#include "disc/discimage.h"
#include "disc/imagefile.h"
#include "disc/burn/burnwriter.h"
#include "disc/burn/imagesource.h"
#include "progress/progress.h"

#include "disc/burn/libburnapi.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int make(const char *path, long megabytes)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return 1;
    std::vector<unsigned char> block(1 << 20);
    unsigned state = 12345;
    for (long m = 0; m < megabytes; ++m) {
        for (auto &byte : block)
            byte = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 24);
        if (write(fd, block.data(), block.size()) != ssize_t(block.size()))
            return 1;
    }
    return close(fd) == 0 ? 0 : 1;
}

int copy(const char *from, const char *to)
{
    const int in = open(from, O_RDONLY);
    const int out = open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0)
        return 1;
    std::vector<char> buffer(1 << 20);
    for (ssize_t got; (got = read(in, buffer.data(), buffer.size())) > 0;)
        if (write(out, buffer.data(), got) != got)
            return 1;
    // The same final sync the burner keeps.
    if (fsync(out) != 0)
        return 1;
    close(in);
    return close(out) == 0 ? 0 : 1;
}

int burnTo(const char *image, const char *target, int sync, int chunk)
{
    quenlo::disc::BurnDrive drive(QStringLiteral("stdio:") + QFile::decodeName(target));
    quenlo::Progress progress;
    quenlo::disc::WriteSettings settings;
    settings.stdioSyncBlocks = sync;
    settings.outputChunk = chunk;
    const qint64 size = QFile(QFile::decodeName(image)).size();
    quenlo::disc::writeImage(drive, quenlo::disc::libburn().file_source_new(image, nullptr), size, settings, progress);
    return 0;
}

int isoBurn(const char *folder, const char *target)
{
    const auto image = quenlo::disc::DiscImage::build(QFile::decodeName(folder), QStringLiteral("BENCH"));
    quenlo::disc::BurnDrive drive(QStringLiteral("stdio:") + QFile::decodeName(target));
    quenlo::Progress progress;
    const quenlo::disc::ImageFeed feed = quenlo::disc::imageFeed(image);
    quenlo::disc::writeImage(drive, feed.source, image.size(), quenlo::disc::WriteSettings{}, progress, feed.problems);
    return 0;
}

int isoFile(const char *folder, const char *target)
{
    const auto image = quenlo::disc::DiscImage::build(QFile::decodeName(folder), QStringLiteral("BENCH"));
    quenlo::Progress progress;
    quenlo::disc::writeImageFile(image, QFile::decodeName(target), progress);
    // writeImageFile leaves syncing to the system; the burner syncs at the end, so this does too.
    const int fd = open(target, O_RDONLY);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0)
        close(fd);
    return synced ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && !std::strcmp(argv[1], "make"))
        return make(argv[2], std::atol(argv[3]));
    QElapsedTimer wall;
    const double cpu = cpuSeconds();
    wall.start();
    int result = 2;
    try {
        if (argc == 4 && !std::strcmp(argv[1], "copy"))
            result = copy(argv[2], argv[3]);
        else if (argc == 4 && !std::strcmp(argv[1], "isoburn"))
            result = isoBurn(argv[2], argv[3]);
        else if (argc == 4 && !std::strcmp(argv[1], "isofile"))
            result = isoFile(argv[2], argv[3]);
        else if (argc == 6 && !std::strcmp(argv[1], "burn"))
            result = burnTo(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    } catch (const quenlo::disc::DiscError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    if (result == 2) {
        std::fprintf(stderr, "usage: see the top of burnbench.cpp\n");
        return 2;
    }
    std::printf("%.4f %.4f\n", wall.nsecsElapsed() / 1e9, cpuSeconds() - cpu);
    return result;
}
