#include "foldersize.h"

#include "base/atomicfile.h"
#include "base/cpus.h"
#include "folderwalk_win.h"

#include <algorithm>

namespace quenlo {

std::uint64_t FolderSize(const QString &folder)
{
    return win::countFolder(folder.toStdWString(), isStaleSaveTemp, std::clamp(allowedCpus(), 1, 8));
}

} // namespace quenlo
