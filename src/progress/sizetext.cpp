/*
 * Turns byte counts, item counts, rates and seconds into display text. Numbers are written by the
 * locale that localeOf picks and then put, where a unit follows, into a Russian literal or a
 * template looked up through platform. timeLeft differs in inserting plain integers with its own
 * zero padding.
 */
#include "sizetext.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace quenlo::sizetext {
namespace {

constexpr double kMega = 1e6;
constexpr double kGiga = 1e9;

// A Russian text takes Russian numbers whatever the locale: "1,2 МБ", never "1.2 МБ".
QLocale localeOf(Language language)
{
    return language == Language::Russian ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale();
}

QString number(double value, int decimals, Language language)
{
    return localeOf(language).toString(value, 'f', decimals);
}

// The texts are marked where they are written, so lupdate finds them.
QString platform(const char *text)
{
    // The context has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup misses and
    // the English source text comes back.
    return QCoreApplication::translate("SizeText", text);
}

} // namespace

QString megabytes(qint64 bytes, Language language)
{
    const QString amount = number(double(bytes) / kMega, 1, language);
    return language == Language::Russian ? QStringLiteral("%1 МБ").arg(amount)
                                         : platform(QT_TRANSLATE_NOOP("SizeText", "%1 MB")).arg(amount);
}

QString size(qint64 bytes, Language language)
{
    // The unit is picked from the unrounded byte count: 650,000,000 goes on to megabytes,
    // 4,380,000,000 becomes 4.38 here.
    if (bytes < qint64(kGiga))
        return megabytes(bytes, language);
    const QString amount = number(double(bytes) / kGiga, 2, language);
    return language == Language::Russian ? QStringLiteral("%1 ГБ").arg(amount)
                                         : platform(QT_TRANSLATE_NOOP("SizeText", "%1 GB")).arg(amount);
}

QString bytesPerSecond(double rate, Language language)
{
    // One flag picks divisor, decimals and suffix together so they agree: 12,500,000 is divided by
    // 1e6 and shown as 12.5.
    const bool giga = rate >= kGiga;
    const QString amount = number(rate / (giga ? kGiga : kMega), giga ? 2 : 1, language);
    if (language == Language::Russian)
        return (giga ? QStringLiteral("%1 ГБ/с") : QStringLiteral("%1 МБ/с")).arg(amount);
    return platform(giga ? QT_TRANSLATE_NOOP("SizeText", "%1 GB/s") : QT_TRANSLATE_NOOP("SizeText", "%1 MB/s")).arg(amount);
}

QString itemsPerSecond(double rate, Language language)
{
    // Slow rates keep a decimal, as 3.4 would lose much as 3; from 10 up whole items are enough.
    const QString amount = number(rate, rate < 10 ? 1 : 0, language);
    return language == Language::Russian ? QStringLiteral("%1 объектов/с").arg(amount)
                                         : platform(QT_TRANSLATE_NOOP("SizeText", "%1 items/s")).arg(amount);
}

QString kilobytes(qint64 bytes, Language language)
{
    // Adding 1023 before the integer division rounds up: 1 byte gives 1, 1025 bytes give 2048 /
    // 1024 = 2. Negative sizes count as 0.
    const QString amount = localeOf(language).toString((std::max<qint64>(bytes, 0) + 1023) / 1024);
    return language == Language::Russian ? QStringLiteral("%1 КБ").arg(amount)
                                         : platform(QT_TRANSLATE_NOOP("SizeText", "%1 KB")).arg(amount);
}

QString count(qint64 n, Language language)
{
    return localeOf(language).toString(n);
}

QString timeLeft(qint64 seconds, Language language)
{
    const qint64 hours = seconds / 3600;
    // For 3725 seconds this gives 1 hour, 2 minutes and 5 seconds; at most two units are shown, so
    // the hour form drops the 5.
    const qint64 minutes = seconds / 60 % 60;
    const qint64 secs = seconds % 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (language == Language::Russian) {
        const QString span = hours > 0     ? QStringLiteral("%1 ч %2 мин").arg(hours).arg(two(minutes))
                             : minutes > 0 ? QStringLiteral("%1 мин %2 с").arg(minutes).arg(two(secs))
                                           : QStringLiteral("%1 с").arg(secs);
        return QStringLiteral("осталось около %1").arg(span);
    }
    if (hours > 0)
        return platform(QT_TRANSLATE_NOOP("SizeText", "about %1 h %2 min left")).arg(hours).arg(two(minutes));
    if (minutes > 0)
        return platform(QT_TRANSLATE_NOOP("SizeText", "about %1 min %2 s left")).arg(minutes).arg(two(secs));
    return platform(QT_TRANSLATE_NOOP("SizeText", "about %1 s left")).arg(secs);
}

} // namespace quenlo::sizetext
