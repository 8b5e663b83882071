#include "system.h"

#include <QFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <algorithm>
#include <climits>
#include <thread>

namespace quenlo {

bool fitsOneNameOnDisk(const QString &name)
{
    const QByteArray bytes = QFile::encodeName(name);
    // A lone surrogate cannot become a name on disk and would come back as another text.
    return bytes.size() <= NAME_MAX && QFile::decodeName(bytes) == name;
}

bool makeOneFolder(const QString &path)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0;
}

Fd openFolderForNames(const QString &path)
{
    return Fd(::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

int allowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace quenlo
