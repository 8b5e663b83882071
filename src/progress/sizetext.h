#pragma once

#include <QString>
#include <QtGlobal>

// Sizes, speeds and times as the windows show them: the disc's decimal units (1 MB is
// 1,000,000 bytes, as the capacity counts), one unit style per text. Russian texts write numbers
// the Russian way under any locale; the platform's texts follow the locale.
namespace quenlo::sizetext {

// Russian: the program's own Russian texts ("МБ", "ГБ"). Platform: the platform's English texts
// ("MB", "GB"), which follow the platform's translation where one is loaded.
enum class Language { Russian, Platform };

// Megabytes with one decimal: "0,7 МБ".
QString megabytes(qint64 bytes, Language language);
// Megabytes below 1 GB, gigabytes from there on: "650,0 МБ", "4,38 ГБ".
QString size(qint64 bytes, Language language);
// "12,5 МБ/с"; a speed in items: "35 объектов/с".
QString bytesPerSecond(double rate, Language language);
QString itemsPerSecond(double rate, Language language);
// A file's size as Explorer shows it, in whole kilobytes of 1024 bytes rounded up: "443 КБ",
// "1 147 КБ"; "0 КБ" only for an empty file.
QString kilobytes(qint64 bytes, Language language);
// A whole number with its thousands grouped: "1 173 504" (the group mark is a no-break space).
QString count(qint64 n, Language language);
// "осталось около 1 мин 05 с" / "about 1 min 05 s left".
QString timeLeft(qint64 seconds, Language language);

} // namespace quenlo::sizetext
