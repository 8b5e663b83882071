#pragma once

// What Joliet, the file system Windows reads on the disc, can hold. Names and labels that do not
// fit are refused rather than cut, since a cut name breaks a path the catalogue names.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quenlo::disc {

// Leaf names up to 103 characters: the long-names extension, which Windows reads.
inline constexpr int MaxNameLength = 103;
// Bytes of a path below the image's root, separators included, two per character as Joliet
// stores them: 120 characters. libisofs leaves a longer path out of the Joliet tree.
inline constexpr int MaxPathBytes = 240;
inline constexpr int MaxPathLength = MaxPathBytes / 2;
// Characters of the Joliet volume label.
inline constexpr int MaxLabelLength = 16;

enum class NameFault { None, NameTooLong, PathTooLong, BadCharacter };

// `name` placed in a folder whose path below the root has `parentLength` characters (0 for
// the root itself). Lengths count UTF-16 units, as Joliet stores them.
NameFault nameFault(QStringView name, int parentLength);

// The volume label: the folder's name cut to what Joliet holds, never splitting a character.
QString defaultLabel(const QString &folder);
// Empty when `label` can be stored; else the message that refuses it.
QString labelProblem(const QString &label);
// The label as the ISO 9660 volume descriptor holds it: upper-case d-characters, "_" for others.
QByteArray isoLabel(const QString &label);

// "first\nsecond\n…\n(всего: N)": the first `shown` items and the count.
QString listFew(const QStringList &items, int shown = 5);

} // namespace quenlo::disc
