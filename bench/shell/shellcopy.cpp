// bench_shell_copy copy <source> <destination>   one CopyFiles call (no questions); prints seconds
// bench_shell_copy small <folder>                 10,000 files of 1-8 KB in 500 folders
// bench_shell_copy big <folder>                   three files of 300 MB
#include "base/messagebox.h"
#include "fileops/shell/myunit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <chrono>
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

int makeSmall(const QString &root)
{
    QRandomGenerator random(1);
    for (int d = 0; d < 500; ++d) {
        const QString folder = QStringLiteral("%1/group%2/set%3").arg(root).arg(d / 25, 2, 10, QChar('0')).arg(d, 3, 10, QChar('0'));
        if (!QDir().mkpath(folder))
            return 1;
        for (int f = 0; f < 20; ++f) {
            if (!writeRandom(QStringLiteral("%1/file%2.dat").arg(folder).arg(f, 2, 10, QChar('0')),
                             1024 + random.bounded(7 * 1024), random))
                return 1;
        }
    }
    return 0;
}

int makeBig(const QString &root)
{
    QRandomGenerator random(2);
    if (!QDir().mkpath(root))
        return 1;
    for (int i = 0; i < 3; ++i) {
        if (!writeRandom(QStringLiteral("%1/disc%2.iso").arg(root).arg(i), 300LL * 1000 * 1000, random))
            return 1;
    }
    return 0;
}

int copy(const QString &source, const QString &destination)
{
    MessageBoxes::setHeadless(true);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = CopyFiles(0, source, destination, false, false);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    for (const auto &box : MessageBoxes::takeShown())
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.caption), qPrintable(box.text));
    std::printf("%.4f\n", took.count());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "copy")
        return copy(args[2], args[3]);
    if (args.size() == 3 && args[1] == "small")
        return makeSmall(args[2]);
    if (args.size() == 3 && args[1] == "big")
        return makeBig(args[2]);
    std::fprintf(stderr, "usage: bench_shell_copy copy <source> <destination> | small <folder> | big <folder>\n");
    return 2;
}
