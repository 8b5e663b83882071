// imagehelper <folder> <image>: the wizard's image of a folder, written under wine for the
// readers of the host (imagereaders.sh).
#include "disc/discimage.h"
#include "disc/imagefile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    try {
        quenlo::Progress progress;
        const auto image = quenlo::disc::DiscImage::build(args[1], QStringLiteral("Диск 2027"), &progress);
        quenlo::disc::writeImageFile(image, args[2], progress);
    } catch (const quenlo::disc::DiscError &error) {
        std::fprintf(stderr, "%s\n", error.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
