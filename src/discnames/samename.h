#pragma once

// The one comparison of names on the wizard's side: Unicode normal form C first, so that a folder
// copied from a Mac ("й" as "и" + U+0306) is the name typed on Windows, then Windows' letter case.
// The launcher cannot normalise on Windows XP and compares code units; the wizard writes the names
// of its records in NFC, which is what the launcher then finds.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

namespace quenlo::discnames {

// The form in which the wizard writes and compares names: NFC.
QString normalName(const QString &name);
// What two names that are one name on the disc share: NFC, then upper case.
std::u16string nameKey(const QString &name);
// "Йогурт" (NFC), "Йогурт" (NFD) and "ЙОГУРТ" are one name in a folder.
bool sameDiscName(const QString &a, const QString &b);
// Groups of names (indexes, in their order) that are one name by sameDiscName; only groups of
// two or more, ordered by their first member.
std::vector<std::vector<std::size_t>> nameCollisions(const QStringList &names);
// The name among `existing` that is `typed` by sameDiscName, the exact one first; else `typed`.
QString spellingAmong(const QStringList &existing, const QString &typed);

} // namespace quenlo::discnames
