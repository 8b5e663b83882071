#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The program folders on disk that the catalogue does not name, as a killed or failed Add leaves
// them, and their removal when the user asks for it.
namespace quenlo::programs {

// "category/program" below `folder` that no path entry names, by the one rule of names.
QStringList unlistedFolders(const QStringList &pathEntries, const QString &folder);

struct Discarded {
    QStringList trashed; // moved to the desktop's trash
    QStringList deleted; // deleted for good: this folder has no trash to take them
    QStringList kept;    // refused (another record's, a link on the way) or changed meanwhile
};

// Each of `unlisted` is walked down from `folder` without following links, as Delete walks, and
// what that walk vetted goes to the trash; where the trash cannot take it, the shell deletes it
// for good. A category folder left empty goes too. `pathEntries` protect their folders.
// `vetted`, for tests, is told each folder once its walk has vetted it, before it is looked at
// again and handed to the trash.
Discarded discardUnlisted(const QString &folder, const QStringList &unlisted, const QStringList &pathEntries,
                          const std::function<void(const QString &)> &vetted = {});

} // namespace quenlo::programs
