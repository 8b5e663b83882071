/*
 * Examines and tidies the one or two folders a program is copied into. inspectDestination runs
 * before the copy, and its result tells undoFailedCopy which folders were new and may go. Changes
 * on disk go through a fresh confined walk each time, while the spelling lookups list folders by
 * path.
 */
#include "destination.h"

#include "base/paths.h"
#include "discnames/samename.h"
#include "fileops/confined/confinedwalk.h"
#include "shelldeletion.h"

#include <QDir>
#include <QFileInfo>

#include <string>
#include <vector>

namespace quenlo::programs {
namespace {

// One name or two: without a program folder, level 1 of the walk is both the category and the
// program's place.
std::vector<std::string> destinationNames(const ProgramPlace &place)
{
    std::vector<std::string> names{nativepath::encode(place.category)};
    if (!place.programFolder.isEmpty())
        names.push_back(nativepath::encode(place.programFolder));
    return names;
}

// The names in a real folder (not a link).
QStringList namesIn(const QString &folder)
{
    // isDir follows links, so isSymLink has to be asked as well.
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink())
        return {};
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

Destination inspectDestination(const ProgramPlace &place)
{
    const std::vector<std::string> names = destinationNames(place);
    const confined::Walk walk = confined::Walk::down(nativepath::encode(place.targetDir), names);
    // A root that did not open leaves no levels, and subtracting 1 from an unsigned 0 would wrap.
    // With the category there and the program folder missing, levels() is 2 and reached is 1, so
    // only categoryExisted is set.
    const size_t reached = walk.levels() > 0 ? walk.levels() - 1 : 0;
    Destination d;
    d.categoryExisted = reached >= 1;
    d.programExisted = reached >= names.size();
    if (walk.stop() == confined::Walk::Stop::Link || walk.stop() == confined::Walk::Stop::NotFolder)
        d.refusal = nativepath::decode(walk.stopPath());
    return d;
}

void undoFailedCopy(const ProgramPlace &place, const Destination &before)
{
    const std::vector<std::string> names = destinationNames(place);
    // With a single name the program's place is the category itself, which is never deleted with
    // its contents.
    if (!before.programExisted && names.size() == 2) {
        const confined::Walk walk = confined::Walk::down(nativepath::encode(place.targetDir), names);
        if (walk.reached())
            deleteThroughShell(walk.fd(1), walk.fd(2), walk.name(2), walk.path(2));
    }
    // Comes second, since the category can be empty only once the program folder is gone; the walk
    // above has ended by then and no longer holds that folder.
    if (!before.categoryExisted) {
        const confined::Walk category = confined::Walk::down(nativepath::encode(place.targetDir), {names[0]});
        if (category.reached())
            category.removeIfEmpty(1);
    }
}

QString spellingIn(const QString &folder, const QString &name)
{
    return discnames::spellingAmong(namesIn(folder), name);
}

ProgramPlace spelledAsOnDisk(const ProgramPlace &place)
{
    ProgramPlace spelt = place;
    if (place.category.isEmpty())
        return spelt;
    spelt.category = spellingIn(place.targetDir, place.category);
    // Looks below the category as just respelt, because the spelling given may not exist on a disk
    // that tells letter case apart.
    if (!place.programFolder.isEmpty())
        spelt.programFolder = spellingIn(nativepath::join(place.targetDir, spelt.category), place.programFolder);
    return spelt;
}

bool renameCopiedFile(const ProgramPlace &place, const QString &copiedName, const QString &recordName)
{
    if (copiedName == recordName)
        return true;
    const confined::Walk walk = confined::Walk::down(nativepath::encode(place.targetDir), destinationNames(place));
    // reached() is tested first, so levels() - 1 is the deepest folder asked for, not one where
    // the walk broke off.
    return walk.reached()
           && walk.renameFile(walk.levels() - 1, nativepath::encode(copiedName), nativepath::encode(recordName)) == 0;
}

} // namespace quenlo::programs
