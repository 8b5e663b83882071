#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// What the catalogue checks ask of the disk (cataloguecheck_posix.cpp, cataloguecheck_win.cpp).
namespace quenlo::disc {

// folder/parts... names a regular file (links followed, as the disc's reader would).
bool isRegularFileBelow(const QString &folder, const QStringList &parts);
// The real sub-folders of `folder` and, for each, its real sub-folders, sorted by name; links and
// the program's temporaries left out, never followed.
QList<std::pair<QString, QStringList>> categoriesAndPrograms(const QString &folder);

} // namespace quenlo::disc
