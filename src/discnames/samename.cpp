/*
 * Compares names after bringing them to NFC and then to upper case, so spelling variants of one
 * name meet in one key.
 */
#include "samename.h"

#include "casefold.h"

namespace quenlo::discnames {
namespace {

std::u16string utf16(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())};
}

} // namespace

QString normalName(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C);
}

std::u16string nameKey(const QString &name)
{
    // Composing comes first because upperCase works unit by unit: "и" + U+0306 becomes "й", then
    // "Й".
    return upperCase(utf16(normalName(name)));
}

bool sameDiscName(const QString &a, const QString &b)
{
    return a == b || nameKey(a) == nameKey(b);
}

std::vector<std::vector<std::size_t>> nameCollisions(const QStringList &names)
{
    std::vector<std::u16string> normal;
    normal.reserve(size_t(names.size()));
    for (const QString &name : names)
        normal.push_back(utf16(normalName(name)));
    // The order of `names` is kept, so the returned indexes apply to it directly.
    return caseCollisions(normal);
}

QString spellingAmong(const QStringList &existing, const QString &typed)
{
    // With both "A" and "a" present, typing "a" must give "a", not the earlier "A".
    if (existing.contains(typed))
        return typed;
    for (const QString &name : existing)
        if (sameDiscName(name, typed))
            return name;
    return typed;
}

} // namespace quenlo::discnames
