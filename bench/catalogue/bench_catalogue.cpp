// A catalogue of 100,000 program records (300,000 lines) in a real tree control shown
// offscreen: load, save, expand all, collapse all, and the peak memory of the process.
#include "catalogue/catalogue.h"
#include "catalogue/view/catalogueview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quenlo;

namespace {

constexpr int kPrograms = 100000;
constexpr int kRuns = 5;

QByteArray generatedFile()
{
    QByteArray bytes;
    bytes.reserve(kPrograms * 70);
    for (int i = 0; i < kPrograms; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Every fourth name in Cyrillic ("Программа"), in Windows-1251 bytes.
        const QByteArray name = i % 4 == 0 ? "\xcf\xf0\xee\xe3\xf0\xe0\xec\xec\xe0 " + n : "Program " + n;
        const QByteArray category = i % 3 == 0 ? "\xc8\xe3\xf0\xfb" : "Games";
        bytes += name + "\r\n";
        bytes += "\t" + category + "\\" + name + "\\setup" + n + ".exe\r\n";
        bytes += i % 2 ? QByteArray("\tNo Serial\r\n") : "\tSN-" + n.rightJustified(8, '0') + "\r\n";
    }
    return bytes;
}

// A figure of /proc/self/status in MB: VmHWM (peak) or VmRSS (now).
double memoryMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// Lets the view lay out and paint what the last step changed.
void settle(CatalogueView &view)
{
    QCoreApplication::processEvents();
    view.viewport()->repaint();
}

void report(const char *what, std::vector<double> ms, double goalMs)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-38s best %7.1f ms  median %7.1f ms", what, ms.front(), ms[ms.size() / 2]);
    if (goalMs > 0)
        std::printf("  (goal %4.0f ms)", goalMs);
    std::printf("\n");
}

std::vector<double> measure(const std::function<void()> &prepare, const std::function<void()> &step)
{
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        step();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Files.txt"));
    const QString copy = dir.filePath(QStringLiteral("Saved.txt"));
    const QByteArray bytes = generatedFile();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    std::printf("Files.txt: %d programs, %d lines, %lld bytes\n", kPrograms, 3 * kPrograms, qlonglong(bytes.size()));

    QWidget page;
    page.resize(640, 480);
    Catalogue catalogue;
    CatalogueView view(&page);
    view.setCatalogue(&catalogue);
    page.show();
    QCoreApplication::processEvents();
    const double baseline = memoryMb("VmRSS:");

    // Where the memory goes, before repeated runs fragment the heap.
    catalogue.load(path);
    settle(view);
    const double loaded = memoryMb("VmRSS:");
    view.expandAll();
    settle(view);
    std::printf("memory: shown empty tree %.1f MB, loaded +%.1f MB, expanded +%.1f MB, peak so far %.1f MB\n",
                baseline, loaded - baseline, memoryMb("VmRSS:") - loaded, memoryMb("VmHWM:"));

    auto empty = [&] { catalogue.clear(); settle(view); };
    report("load (model only)", measure(empty, [&] { catalogue.load(path); }), 300);
    report("load into the shown tree", measure(empty, [&] { catalogue.load(path); settle(view); }), 300);
    if (catalogue.entryCount() != 3 * kPrograms)
        return 2;

    // Removing the last program looks up the entry after it by its pre-order index.
    const QModelIndex lastProgram = catalogue.index(catalogue.rowCount() - 1, 0);
    report("pre-order index of the last program", measure([] {}, [&] {
        catalogue.entryAt(catalogue.absoluteIndex(lastProgram) + 1);
    }), 0);

    report("save", measure([] {}, [&] { catalogue.save(copy); }), 100);
    QFile saved(copy);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != bytes) {
        std::printf("saved file differs from the loaded one\n");
        return 3;
    }

    auto collapsed = [&] { view.collapseAll(); settle(view); };
    report("expand all", measure(collapsed, [&] { view.expandAll(); settle(view); }), 1000);
    auto expanded = [&] { view.expandAll(); settle(view); };
    report("collapse all", measure(expanded, [&] { view.collapseAll(); settle(view); }), 1000);
    view.expandAll();
    settle(view);
    report("load over an expanded tree", measure([&] { view.expandAll(); settle(view); },
                                               [&] { catalogue.load(path); settle(view); }), 300);

    // What the tree's uniform row heights save: without them every row is measured on its own.
    view.setUniformRowHeights(false);
    report("expand all, rows of any height", measure(collapsed, [&] { view.expandAll(); settle(view); }), 1000);
    view.setUniformRowHeights(true);

    std::printf("%-38s %12.1f MB  (goal 150 MB)\n", "peak memory (VmHWM)", memoryMb("VmHWM:"));
    return 0;
}
