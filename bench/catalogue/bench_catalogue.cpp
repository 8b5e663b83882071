// A catalogue of N program records (3N lines; N = 100,000 unless given) in a real tree control
// shown offscreen: the first load of this process, repeated loads, save, expand all, collapse
// all, the memory per record and the peak memory of the process. Lines starting "SUMMARY"
// are rows for the table of scripts/bench.sh; "BYTES" the bytes per expanded record.
// With --peer N: the same records in a QStandardItemModel in a QTreeView, expanded; only its
// "BYTES" line.
#include "catalogue/catalogue.h"
#include "catalogue/view/catalogueview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quenlo;

namespace {

int kPrograms = 100000;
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
    if (goalMs > 0) // the figures the goals are about go into the summary
        std::printf("SUMMARY\tcatalogue %s, %d records\t%.1f ms (%.1f-%.1f)\t\t\t\t<= %.0f ms at 1M\n", what, kPrograms,
                    ms[ms.size() / 2], ms.front(), ms.back(), goalMs);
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

// The common way to show such a tree: an item object for every entry.
int peer()
{
    const QList<QByteArray> lines = generatedFile().split('\n');
    QWidget page;
    page.resize(640, 480);
    QTreeView view(&page);
    view.setUniformRowHeights(true);
    view.setHeaderHidden(true);
    page.show();
    QCoreApplication::processEvents();
    const double baseline = memoryMb("VmRSS:");
    {
        QStandardItemModel model;
        QStandardItem *root = model.invisibleRootItem();
        for (qsizetype i = 0; i + 2 < lines.size(); i += 3) {
            auto *program = new QStandardItem(QString::fromLocal8Bit(lines[i].chopped(1)));
            program->appendRow(new QStandardItem(QString::fromLocal8Bit(lines[i + 1].mid(1).chopped(1))));
            program->appendRow(new QStandardItem(QString::fromLocal8Bit(lines[i + 2].mid(1).chopped(1))));
            root->appendRow(program);
        }
        view.setModel(&model);
        view.expandAll();
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        std::printf("BYTES\t%.0f\n", (memoryMb("VmRSS:") - baseline) * 1024 * 1024 / kPrograms);
        view.setModel(nullptr);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool asPeer = argc > 2 && qstrcmp(argv[1], "--peer") == 0;
    if (argc > 1)
        kPrograms = std::max(1, std::atoi(argv[asPeer ? 2 : 1]));
    if (asPeer)
        return peer();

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

    // The first load of a fresh process, and where the memory goes, before repeated runs
    // fragment the heap.
    QElapsedTimer first;
    first.start();
    catalogue.load(path);
    settle(view);
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    const double loaded = memoryMb("VmRSS:");
    view.expandAll();
    settle(view);
    std::printf("memory: shown empty tree %.1f MB, loaded +%.1f MB, expanded +%.1f MB, peak so far %.1f MB\n", baseline,
                loaded - baseline, memoryMb("VmRSS:") - loaded, memoryMb("VmHWM:"));
    // A record is one program: its entry with the path and serial entries below it.
    const double perRecord = (memoryMb("VmRSS:") - baseline) * 1024 * 1024 / kPrograms;
    // The same before expanding: the catalogue and the tree's rows of the top level only.
    const double perRecordCollapsed = (loaded - baseline) * 1024 * 1024 / kPrograms;
    std::printf("memory per program record (loaded, collapsed): %.0f bytes\n", perRecordCollapsed);
    std::printf("first load into the shown tree in this process: %.1f ms (goal 297 ms at 1M records)\n", firstMs);
    std::printf("memory per program record (loaded and expanded): %.0f bytes (goal 250)\n", perRecord);
    std::printf("SUMMARY\tcatalogue first load in a fresh process, %d records\t%.1f ms\t\t\t\t<= 297 ms at 1M\n",
                kPrograms, firstMs);
    std::printf("BYTES\t%.0f\n", perRecord);
    std::printf("SUMMARY\tcatalogue bytes per record, collapsed, %d records\t%.0f B\t\t\t\t-\n", kPrograms,
                perRecordCollapsed);

    auto empty = [&] {
        catalogue.clear();
        settle(view);
    };
    report("load (model only)", measure(empty, [&] { catalogue.load(path); }), 0);
    report("load into the shown tree",
           measure(empty,
                   [&] {
                       catalogue.load(path);
                       settle(view);
                   }),
           297);
    if (catalogue.entryCount() != 3 * kPrograms)
        return 2;

    // Removing the last program looks up the entry after it by its pre-order index.
    const QModelIndex lastProgram = catalogue.index(catalogue.rowCount() - 1, 0);
    report("pre-order index of the last program",
           measure([] {}, [&] { catalogue.entryAt(catalogue.absoluteIndex(lastProgram) + 1); }), 0);

    report("save", measure([] {}, [&] { catalogue.save(copy); }), 0);
    QFile saved(copy);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != bytes) {
        std::printf("saved file differs from the loaded one\n");
        return 3;
    }

    auto collapsed = [&] {
        view.collapseAll();
        settle(view);
    };
    report("expand all",
           measure(collapsed,
                   [&] {
                       view.expandAll();
                       settle(view);
                   }),
           869);
    auto expanded = [&] {
        view.expandAll();
        settle(view);
    };
    report("collapse all",
           measure(expanded,
                   [&] {
                       view.collapseAll();
                       settle(view);
                   }),
           750);
    view.expandAll();
    settle(view);
    report("load over an expanded tree",
           measure(
               [&] {
                   view.expandAll();
                   settle(view);
               },
               [&] {
                   catalogue.load(path);
                   settle(view);
               }),
           0);

    // What the tree's uniform row heights save: without them every row is measured on its own.
    view.setUniformRowHeights(false);
    report("expand all, rows of any height",
           measure(collapsed,
                   [&] {
                       view.expandAll();
                       settle(view);
                   }),
           0);
    view.setUniformRowHeights(true);

    std::printf("%-38s %12.1f MB\n", "peak memory (VmHWM)", memoryMb("VmHWM:"));
    return 0;
}
