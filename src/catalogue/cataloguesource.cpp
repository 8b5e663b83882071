/*
 * Remembers which file the last load left in doubt and why, and builds the Russian texts shown to
 * the user about it. loaded() sets that state after every load, and the queries compare a path
 * with the remembered file. An empty remembered path means no doubt, so every query then answers
 * as for an unrelated file.
 */
#include "cataloguesource.h"

#include "catalogue.h"

#include <QFileInfo>

namespace quenlo {

void CatalogueSource::loaded(const QString &file, const std::optional<filestxt::Reading> &reading)
{
    // Cleared before anything else, so permission given after an earlier load does not carry over
    // to this one.
    m_allowed = false;
    m_file.clear();
    m_why.clear();
    if (reading && reading->faithful())
        return;
    m_file = file;
    // The order matters: the later branches dereference `reading`, and the last one also needs a
    // level error to be present. With both undecodable bytes and a level error, only the bytes are
    // named.
    if (!reading)
        m_why = QStringLiteral("его не удалось прочитать");
    else if (!reading->decodedWhole)
        m_why = QStringLiteral("в нём есть байты, которые не читаются в кодировке %1")
                    .arg(filestxt::encodingText(reading->encoding));
    else
        m_why = QStringLiteral("чтение остановилось на ошибке в строке «%1»").arg(reading->levelError->text);
}

bool CatalogueSource::isSource(const QString &file) const
{
    // The same file, whatever path led to it.
    return !m_file.isEmpty() && (QFileInfo(file) == QFileInfo(m_file) || file == m_file);
}

bool CatalogueSource::readWhole(const QString &file) const
{
    // The user's permission to overwrite does not change this answer; only another load does.
    return !isSource(file);
}

std::optional<QString> CatalogueSource::overwriteQuestion(const QString &file) const
{
    if (m_allowed || !isSource(file))
        return std::nullopt;
    return QStringLiteral("Файл Files.txt в папке диска прочитан не полностью: %1. Если записать каталог, этот "
                          "файл заменится тем, что показано в списке программ, а непрочитанное пропадёт.\n\n"
                          "Заменить Files.txt?")
        .arg(m_why);
}

QString readingNotice(const filestxt::Reading &reading)
{
    // Each finding adds its own paragraph, so a UTF-8 file with undecodable bytes gives at least
    // two. A level error is not mentioned here.
    QStringList parts;
    const QString encoding = filestxt::encodingText(reading.encoding);
    if (reading.encoding != filestxt::Encoding::Cp1251)
        parts.append(QStringLiteral("Файл Files.txt был сохранён в кодировке %1 и прочитан в ней. Кнопка «Готово» "
                                    "запишет его в кодировке Windows-1251, как всегда записывает каталог эта "
                                    "программа.")
                         .arg(encoding));
    if (!reading.decodedWhole)
        parts.append(QStringLiteral("В файле есть байты, которые не читаются в кодировке %1: на их месте "
                                    "показан знак «\uFFFD». Папки программ, которых нет в каталоге, не проверялись; "
                                    "перед тем как заменить этот Files.txt, программа спросит.")
                         .arg(encoding));
    if (!reading.unstorable.isEmpty())
        parts.append(unstorableEntriesText(reading.unstorable));
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace quenlo
