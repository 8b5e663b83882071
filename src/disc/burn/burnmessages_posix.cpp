/*
 * Builds the sentences the burner shows, filling device names, sizes and reasons into fixed
 * Russian texts. The functions keep no state and report nothing themselves; callers throw the
 * result or put it into an outcome.
 */
#include "burnmessages.h"

#include "burnmedium.h"

namespace quenlo::disc::texts {

QString noDrive()
{
    return QStringLiteral("Не найден ни один привод, который может записывать диски.");
}

QString libraryMissing(const QString &library, const QString &detail)
{
    // Passing both values to one arg() call replaces them in a single pass, so a "%1" inside the
    // loader's reason is left alone.
    return QStringLiteral("Не удалось загрузить библиотеку записи дисков %1 (%2). Установите пакет libburn4 и "
                          "попробуйте снова. Образ диска можно записать и без неё, кнопкой «Образ диска…».")
        .arg(library, detail);
}

QString noAccess(const QString &device)
{
    // Logging out is part of the advice because group membership is taken over at login.
    return QStringLiteral("Нет доступа к приводу %1. Он принадлежит группе «cdrom»: добавьте себя в эту "
                          "группу (sudo adduser $USER cdrom), затем выйдите из системы и войдите снова.")
        .arg(device);
}

QString busy(const QString &drive)
{
    return QStringLiteral("Привод %1 занят другой программой. Дождитесь, когда она закончит, и попробуйте снова.").arg(drive);
}

QString noMedium(const QString &drive)
{
    return QStringLiteral("В приводе %1 нет диска. Вставьте чистый диск CD-R, CD-RW, DVD±R или DVD±RW.").arg(drive);
}

QString notWritable(const QString &drive, const QString &profile)
{
    // The disc comes first in the sentence, so the profile is %1 and the drive %2. An unread
    // profile is empty and gets a general wording.
    return QStringLiteral("Диск %1 в приводе %2 нельзя записать. Вставьте чистый или перезаписываемый диск.")
        .arg(profile.isEmpty() ? QStringLiteral("неизвестного типа") : profile, drive);
}

QString overburn(qint64 imageBytes, qint64 freeBytes)
{
    // The opposite roundings keep the numbers apart: an image of 700000001 bytes against 700000000
    // free reads 701 and 700.
    return QStringLiteral("Образ диска (%1 МБ) больше свободного места на диске (%2 МБ). Ничего не записано.")
        .arg(megabytesUp(imageBytes))
        .arg(megabytesDown(freeBytes));
}

QString askToBlank(const QString &drive, const QString &profile)
{
    return QStringLiteral("Диск %1 в приводе %2 уже содержит данные. Стереть его перед записью? Всё, что на нём "
                          "записано, будет потеряно.")
        .arg(profile, drive);
}

QString writeFailed(const QString &detail)
{
    // The sentence puts its own full stop after the detail, so the detail should come without one,
    // as failureDetail delivers it.
    return QStringLiteral("Ошибка записи диска: %1. Диск записан не полностью.").arg(detail);
}

QString blankFailed(const QString &detail)
{
    return QStringLiteral("Не удалось стереть диск: %1. Ничего не записано.").arg(detail);
}

QString cancelled()
{
    return QStringLiteral("Запись прервана. Диск записан не полностью.");
}

QString changedDuringBurn(const QStringList &problems)
{
    // The first few are enough to see which files; a long list would not fit the box.
    QStringList shown = problems.mid(0, 5);
    // Seven paths show five and "… и ещё 2"; with exactly five there is no extra line. The rest is
    // counted before the line is added to `shown`.
    if (problems.size() > shown.size())
        shown << QStringLiteral("… и ещё %1").arg(problems.size() - shown.size());
    const QString files = shown.join(u'\n');
    return QStringLiteral("Ошибка записи диска: файлы папки изменились во время записи, и на диске вместо их "
                          "данных нули. Диск записан с ошибками; запишите его снова.\n\n%1")
        .arg(files);
}

// For data that could be read but differs; a disc that cannot be read gets verifyReadFailed.
QString verifyMismatch()
{
    return QStringLiteral("Проверка не пройдена: контрольная сумма данных на диске не совпадает с контрольной суммой "
                          "образа. Диск записан с ошибками.");
}

QString verifyReadFailed(const QString &detail)
{
    return QStringLiteral("Проверка не пройдена: записанный диск не читается (%1).").arg(detail);
}

} // namespace quenlo::disc::texts
