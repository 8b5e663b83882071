#include "cataloguecheck.h"

#include "discrules.h"

#include "base/paths.h"
#include <sys/stat.h>

namespace quenlo::disc {
namespace {

bool namesFileInside(const QString &discPath, const QString &folder)
{
    // The launcher's own rule: what it refuses to start is as good as missing.
    const discnames::EntryCheck check = discnames::checkEntry(utf16(discPath));
    if (check.fault != discnames::EntryFault::None)
        return false;
    QString native = folder;
    for (const std::u16string &name : check.components)
        native += u'/' + QString::fromStdU16String(name);
    struct stat st {};
    return stat(nativepath::encode(native).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

QStringList missingCatalogueFiles(const QStringList &discPaths, const QString &folder)
{
    QStringList missing;
    for (const QString &path : discPaths)
        if (!namesFileInside(path, folder))
            missing << path;
    return missing;
}

} // namespace quenlo::disc
