// One FolderSize count of a folder as a whole process, so it is timed as `du` is.
// Usage: bench_space_foldersize <folder>    prints the byte total
#include "fileops/space/foldersize.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(quenlo::FolderSize(QString::fromLocal8Bit(argv[1]))));
    return 0;
}
