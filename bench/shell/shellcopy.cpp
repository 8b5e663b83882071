// bench_shell_copy copy <source> <destination>   one CopyFiles call (no questions), no window
// bench_shell_copy small <folder> <files>         files of 1-8 KB, 20 a folder, 25 folders a group
// bench_shell_copy big <folder> <megabytes>       one file of random bytes
#include "ui/messagebox.h"
#include "fileops/shell/myunit.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

using namespace quenlo;

namespace {

bool writeRandom(const QString &path, qint64 size, QRandomGenerator &random)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    while (size > 0) {
        const qint64 n = std::min<qint64>(size, block.size());
        random.fillRange(reinterpret_cast<quint32 *>(block.data()), qsizetype((n + 3) / 4));
        if (file.write(block.constData(), n) != n)
            return false;
        size -= n;
    }
    return true;
}

int makeSmall(const QString &root, int files)
{
    QRandomGenerator random(1);
    for (int d = 0; d * 20 < files; ++d) {
        const QString folder =
            QStringLiteral("%1/group%2/set%3").arg(root).arg(d / 25, 4, 10, QChar('0')).arg(d, 6, 10, QChar('0'));
        if (!QDir().mkpath(folder))
            return 1;
        for (int f = 0; f < 20 && d * 20 + f < files; ++f) {
            if (!writeRandom(QStringLiteral("%1/file%2.dat").arg(folder).arg(f, 2, 10, QChar('0')),
                             1024 + random.bounded(7 * 1024), random))
                return 1;
        }
    }
    return 0;
}

int makeBig(const QString &root, qint64 megabytes)
{
    QRandomGenerator random(2);
    if (!QDir().mkpath(root))
        return 1;
    return writeRandom(root + QStringLiteral("/disc.iso"), megabytes * 1000 * 1000, random) ? 0 : 1;
}

int copy(const QString &source, const QString &destination)
{
    MessageBoxes::setHeadless(true);
    const bool ok = CopyFiles(0, source, destination, false, false);
    for (const auto &box : MessageBoxes::takeShown())
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.caption), qPrintable(box.text));
    return ok ? 0 : 1;
}

} // namespace

// No application object: the copy then runs on this thread without a window, and the process
// costs what cp's does to start.
int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() == 4 && args[1] == "copy")
        return copy(args[2], args[3]);
    if (args.size() == 4 && args[1] == "small")
        return makeSmall(args[2], args[3].toInt());
    if (args.size() == 4 && args[1] == "big")
        return makeBig(args[2], args[3].toLongLong());
    std::fprintf(stderr,
                 "usage: bench_shell_copy copy <source> <destination> | small <folder> <files> | big <folder> <MB>\n");
    return 2;
}
