/*
 * Derives a volume label from a folder path, checks whether a label can be stored, reduces it to
 * ISO 9660 characters, and shortens lists for messages.
 */
#include "discrules.h"

namespace quenlo::disc {
namespace {

// Characters Joliet does not allow in a name.
bool forbiddenInJoliet(QChar c)
{
    return c.unicode() < 0x20 || c == u'*' || c == u'/' || c == u':' || c == u';' || c == u'?' || c == u'\\';
}

bool outsideUcs2(QStringView text)
{
    // UCS-2 has no surrogate pairs, so either half is enough to refuse the text.
    for (QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

} // namespace

QString defaultLabel(const QString &folder)
{
    QString name = folder;
    while (name.size() > 1 && name.endsWith(u'/'))
        name.chop(1);
    // Without a slash lastIndexOf gives -1 and the whole name is kept; a bare "/" yields an empty
    // label.
    name = name.mid(name.lastIndexOf(u'/') + 1);
    if (name.size() > MaxLabelLength) {
        int cut = MaxLabelLength;
        // If the sixteenth unit opens a surrogate pair, the cut falls back to 15 units.
        if (name.at(cut - 1).isHighSurrogate())
            --cut;
        name.truncate(cut);
    }
    return name;
}

QString labelProblem(const QString &label)
{
    if (label.trimmed().isEmpty())
        return QStringLiteral("Введите метку диска.");
    if (label.size() > MaxLabelLength)
        return QStringLiteral("Метка диска длиннее %1 знаков.").arg(MaxLabelLength);
    for (QChar c : label)
        if (forbiddenInJoliet(c))
            return QStringLiteral("Метка диска не может содержать знаки * / : ; ? \\ и управляющие знаки.");
    if (outsideUcs2(label))
        return QStringLiteral("Метка диска содержит знаки, которые не записываются на диск.");
    return QString();
}

QByteArray isoLabel(const QString &label)
{
    QByteArray iso;
    // Works per UTF-16 unit, so "Игра 1" becomes "_____1".
    for (QChar c : label.left(32)) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_')
            iso += char(u);
        else if (u >= 'a' && u <= 'z')
            iso += char(u - 'a' + 'A');
        else
            iso += '_';
    }
    return iso;
}

QString listFew(const QStringList &items, int shown)
{
    QStringList lines = items.mid(0, shown);
    if (items.size() > shown)
        lines << QStringLiteral("…");
    // The count covers all items, not just those shown, and is added even when nothing was left
    // out.
    lines << QStringLiteral("(всего: %1)").arg(items.size());
    return lines.join(u'\n');
}

} // namespace quenlo::disc
