#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quenlo::shell {

// A path list "a;b" in the shell's form: every ";" becomes a NUL and two NULs end it.
QString toShellList(const QString &list);

// Whether one path can go into a path list: a ";" in it would split it into other paths.
bool fitsPathList(const QString &path);

// The paths of a list in the shell's form, up to the first empty one.
QStringList fromShellList(QStringView shellList);

} // namespace quenlo::shell
