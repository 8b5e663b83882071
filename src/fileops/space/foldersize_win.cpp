#include "foldersize.h"

#include "base/cpus.h"
#include "base/tempfile.h"
#include "folderwalk_win.h"

#include <algorithm>

namespace quenlo {

std::uint64_t FolderSize(const QString &folder)
{
    const auto temporary = [](const char *name) { return tempfile::isTemporary(name); };
    return win::countFolder(folder.toStdWString(), temporary, std::clamp(allowedCpus(), 1, 8));
}

} // namespace quenlo
