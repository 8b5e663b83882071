// The check before a program's folder is deleted: the walk down from the target folder and the
// comparison with every other record's folder, in a target of 1,000 categories holding 100
// program folders each (100,000 records). Median of several runs, warm cache.
#include "fileops/confined/programremoval.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

using namespace quenlo;

namespace {

constexpr int kCategories = 1000;
constexpr int kPerCategory = 100;
constexpr int kRuns = 7;

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString target = dir.path();
    QStringList entries;
    for (int c = 0; c < kCategories; ++c) {
        const QString category = QStringLiteral("Category %1").arg(c);
        ::mkdir(QFile::encodeName(target + u'/' + category).constData(), 0777);
        for (int p = 0; p < kPerCategory; ++p) {
            const QString program = QStringLiteral("Program %1").arg(p);
            ::mkdir(QFile::encodeName(target + u'/' + category + u'/' + program).constData(), 0777);
            entries << category + u'\\' + program + QStringLiteral("\\setup.exe");
        }
    }
    // The last record: every other folder is compared before the answer.
    const QString chosen = entries.takeLast();

    std::vector<double> ms;
    bool allowed = true;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        allowed = allowed && confined::planRemoval(target, chosen, entries).allowed();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("removal check against %lld other records: median %.1f ms (min %.1f, max %.1f)%s\n",
                static_cast<long long>(entries.size()), ms[ms.size() / 2], ms.front(), ms.back(),
                allowed ? "" : "  NOT ALLOWED: the figure is wrong");
    return allowed ? 0 : 1;
}
