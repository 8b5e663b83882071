#include "cataloguecheck.h"

#include "base/paths.h"
#include "base/tempfile.h"
#include "cataloguecheck_platform.h"
#include "discnames/samename.h"
#include "discrules.h"

#include <set>
#include <string>
#include <utility>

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
    // Names by the one rule of names: letter case and Unicode form are not told apart.
    std::set<std::pair<std::u16string, std::u16string>> named; // category, program
    std::set<std::u16string> wholeNamed;                       // categories that hold a program's file themselves
    for (const QString &path : discPaths) {
        // The last part is the file's name, the others its folders; a doubled "\\" reads as one.
        QStringList parts = path.split(u'\\');
        parts.removeLast();
        parts.removeAll(QString());
        if (parts.size() >= 2)
            named.emplace(discnames::nameKey(parts[0]), discnames::nameKey(parts[1]));
        else if (parts.size() == 1)
            wholeNamed.insert(discnames::nameKey(parts[0]));
    }

    QStringList unlisted;
    for (const auto &[category, programs] : categoriesAndPrograms(folder)) {
        const std::u16string categoryKey = discnames::nameKey(category);
        if (wholeNamed.contains(categoryKey))
            continue;
        for (const QString &program : programs)
            if (!named.contains({categoryKey, discnames::nameKey(program)}))
                unlisted << category + u'/' + program;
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
