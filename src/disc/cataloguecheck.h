#pragma once

#include <QString>
#include <QStringList>

namespace quenlo::disc {

// The catalogue's disc paths ("Games\Editor\editor.exe") that do not name an existing file
// inside `folder`: missing, a folder, or refused by the launcher's rule (discnames): leading
// outside with ".." or a drive, or a name Windows cannot open.
QStringList missingCatalogueFiles(const QStringList &discPaths, const QString &folder);

} // namespace quenlo::disc
