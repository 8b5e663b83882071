#pragma once

#include <QString>
#include <QStringList>

namespace quenlo {

// What removing a program with its files may touch. A path entry comes from a file that anyone
// may have written, so the program folder it names is checked before anything is deleted.
struct RemovalPlan {
    bool allowed = false;
    QString programFolder;  // native
    QString categoryFolder; // removed afterwards when empty; empty when it is the target folder
};

// `otherEntries`: the path entries of the catalogue's other program records.
RemovalPlan planRemoval(const QString &targetDir, const QString &pathEntry, const QStringList &otherEntries);

} // namespace quenlo
