#include "foldersize.h"

#include "base/tempfile.h"
#include "base/system.h"
#include "folderwalk_win.h"

#include <algorithm>

namespace quenlo {

namespace {

bool isTemporaryName(const char *name)
{
    return tempfile::isTemporary(name);
}

} // namespace

std::uint64_t FolderSize(const QString &folder)
{
    return win::countFolder(folder.toStdWString(), isTemporaryName, std::clamp(allowedCpus(), 1, 8));
}

} // namespace quenlo
