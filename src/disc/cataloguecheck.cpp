#include "cataloguecheck.h"

#include "base/paths.h"
#include "base/tempfile.h"
#include "cataloguecheck_platform.h"
#include "discrules.h"

namespace quenlo::disc {
namespace {

bool namesFileInside(const QString &discPath, const QString &folder)
{
    // The launcher's own rule: what it refuses to start is as good as missing.
    const discnames::EntryCheck check = discnames::checkEntry(utf16(discPath));
    if (check.fault != discnames::EntryFault::None)
        return false;
    QStringList parts;
    for (const std::u16string &name : check.components) {
        const QString part = QString::fromStdU16String(name);
        if (tempfile::isTemporary(nativepath::encode(part)))
            return false;
        parts << part;
    }
    return !parts.isEmpty() && isRegularFileBelow(folder, parts);
}

} // namespace

QStringList unlistedProgramFolders(const QStringList &discPaths, const QString &folder)
{
    QStringList named;      // "category/program", lower case
    QStringList wholeNamed; // categories that hold a program's file themselves
    for (const QString &path : discPaths) {
        // The last part is the file's name, the others its folders; a doubled "\\" reads as one.
        QStringList parts = path.split(u'\\');
        parts.removeLast();
        parts.removeAll(QString());
        if (parts.size() >= 2)
            named << (parts[0] + u'/' + parts[1]).toLower();
        else if (parts.size() == 1)
            wholeNamed << parts[0].toLower();
    }

    QStringList unlisted;
    for (const auto &[category, programs] : categoriesAndPrograms(folder)) {
        if (wholeNamed.contains(category.toLower()))
            continue;
        for (const QString &program : programs) {
            const QString relative = category + u'/' + program;
            if (!named.contains(relative.toLower()))
                unlisted << relative;
        }
    }
    return unlisted;
}

QStringList missingCatalogueFiles(const QStringList &discPaths, const QString &folder)
{
    QStringList missing;
    for (const QString &path : discPaths)
        if (!namesFileInside(path, folder))
            missing << path;
    return missing;
}

} // namespace quenlo::disc
