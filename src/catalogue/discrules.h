#pragma once

// The volume label Joliet holds, and the lists in the image's messages. What a name on the disc
// may be is decided by discnames, for the wizard's Add and the launcher alike.

#include "discnames/discnames.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quenlo::disc {

// Characters of the Joliet volume label.
inline constexpr int MaxLabelLength = 16;

inline std::u16string_view utf16(QStringView text)
{
    return {text.utf16(), size_t(text.size())};
}

// The volume label: the folder's name cut to what Joliet holds, never splitting a character.
QString defaultLabel(const QString &folder);
// Empty when `label` can be stored; else the message that refuses it.
QString labelProblem(const QString &label);
// The label as the ISO 9660 volume descriptor holds it: upper-case d-characters, "_" for others.
QByteArray isoLabel(const QString &label);

// "first\nsecond\n…\n(всего: N)": the first `shown` items and the count.
QString listFew(const QStringList &items, int shown = 5);

} // namespace quenlo::disc
