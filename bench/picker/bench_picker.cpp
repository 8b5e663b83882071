// Time to list a folder with many sub-folders: the folder list alone, and the picker window
// filling its list. Figures only; run by hand (see CMakeLists.txt).
#include "picker/folderlist.h"
#include "picker/topendir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Sorting lets one slow run, such as a first one with cold caches, leave the result alone: of 7
// times, index 3 is returned, the fourth smallest. runs must be at least 1, or there is no element
// to return.
static double medianMs(const std::function<void()> &work, int runs = 7)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLineEdit brDir, size;
    quenlo::TOpenDir picker(&brDir, &size, [](const QString &) {});
    picker.showPicker();

    for (int count : {100, 1000, 10000, 50000}) {
        // Deleted with its sub-folders at the end of each pass, outside the timed calls.
        QTemporaryDir dir;
        QDir root(dir.path());
        for (int i = 0; i < count; ++i)
            root.mkdir(QStringLiteral("Folder %1").arg(i));
        // The unused list is also destroyed within the timed call, so its teardown counts too.
        const double listing = medianMs([&] { quenlo::picker::FolderList list(dir.path()); });
        const double window = medianMs([&] {
            picker.setCurrentFolder(dir.path());
            // Runs the events already queued, so work the window put off is timed as well.
            QCoreApplication::processEvents();
        });
        std::printf("%6d sub-folders: folder list %8.2f ms, window %8.2f ms (median of 7)\n", count, listing, window);
    }
    return 0;
}
