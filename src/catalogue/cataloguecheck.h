#pragma once

#include <QString>
#include <QStringList>

namespace quenlo::disc {

// The catalogue's disc paths ("Games\Editor\editor.exe") that do not name an existing file
// inside `folder`: missing, a folder, or refused by the launcher's rule (discnames): leading
// outside with ".." or a drive, or a name Windows cannot open.
QStringList missingCatalogueFiles(const QStringList &discPaths, const QString &folder);

// The program folders ("category/program", two levels below `folder`) that no path entry names,
// as a killed or failed Add leaves them. Letter case and the Unicode form are ignored (the one
// rule of names, discnames/samename.h); links and the program's temporaries are left out, and a
// category that an entry names as a program folder of its own (a file straight in it) is taken
// as named with all it holds.
QStringList unlistedProgramFolders(const QStringList &discPaths, const QString &folder);

} // namespace quenlo::disc
