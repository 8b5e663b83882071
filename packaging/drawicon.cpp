// Writes the program's compact-disc icon as a PNG of the given size, for the icon theme. Only shapes are drawn, so no application object is needed.
#include "ui/theme.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUT.png\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "size out of range: %s\n", argv[1]);
        return 2;
    }
    if (!quenlo::theme::compactDiscImage(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
