/*
 * Holds the window's Russian wording as wide string constants. An ampersand in a button or label
 * text marks the letter that is pressed with Alt. Texts that end in a colon and a space, or in a
 * line break, are beginnings, worded for a value to follow directly.
 */
#pragma once

// What the launcher's window says.

namespace quenlo::launcher::texts {

inline constexpr const wchar_t *kCaption = L"Автозапуск";
// Quotes the wording of kStart, so the two change together.
inline constexpr const wchar_t *kPrompt = L"Выберите программу и нажмите «Запустить».";
// The Alt letters of the window's controls all differ: З, О, К, ы, с and Н. If two controls shared
// a letter, Alt would move between them instead of pressing one.
inline constexpr const wchar_t *kStart = L"&Запустить";
inline constexpr const wchar_t *kOpenFolder = L"&Открыть папку";
inline constexpr const wchar_t *kCopySerial = L"&Копировать серийный номер";
inline constexpr const wchar_t *kExit = L"В&ыход";
inline constexpr const wchar_t *kNoCategory = L"Без категории";
inline constexpr const wchar_t *kName = L"Название: ";
inline constexpr const wchar_t *kPath = L"Путь: ";
inline constexpr const wchar_t *kSerial = L"Серийный номер: ";
inline constexpr const wchar_t *kNoSerial = L"нет";
inline constexpr const wchar_t *kNoPath = L"не указан";
inline constexpr const wchar_t *kDescription = L"Описание файла: ";
inline constexpr const wchar_t *kCompany = L"Производитель: ";
inline constexpr const wchar_t *kVersion = L"Версия: ";
inline constexpr const wchar_t *kCopyright = L"Авторские права: ";
inline constexpr const wchar_t *kFileSize = L"Размер файла: ";
// The leading space lets it follow a number directly.
inline constexpr const wchar_t *kBytes = L" байт";
inline constexpr const wchar_t *kReadme = L"Файл описания: ";
inline constexpr const wchar_t *kIconFound = L"Значок: ";
inline constexpr const wchar_t *kYes = L"есть";
inline constexpr const wchar_t *kNo = L"нет";
inline constexpr const wchar_t *kShowReadme = L"Опи&сание";
inline constexpr const wchar_t *kSearch = L"&Найти:";
inline constexpr const wchar_t *kSearchHint = L"Название программы";
inline constexpr const wchar_t *kNothingFound = L"Ничего не найдено.";
inline constexpr const wchar_t *kReadmeFailed = L"Не удалось открыть описание:\r\n";
inline constexpr const wchar_t *kNoCatalogue =
    L"На диске нет каталога программ (файл Files.txt не найден или не читается):\r\n";
// Starts with two line breaks to stand apart from the text before it, and names the button by the
// wording of kOpenFolder.
inline constexpr const wchar_t *kNoCatalogueHint = L"\r\n\r\nНажмите «Открыть папку», чтобы открыть папку диска.";
inline constexpr const wchar_t *kNoCataloguePrompt = L"Каталог программ не найден.";
inline constexpr const wchar_t *kEmptyCatalogue = L"Каталог программ пуст.";
// Window::create() puts the clipped levelItem in place of %s. The text must keep that mark:
// without it find() gives npos and replace() throws.
inline constexpr const wchar_t *kLevelNote =
    L"Каталог прочитан не полностью: ошибка в строке «%s». Показаны программы до этой строки.";
inline constexpr const wchar_t *kFileNotFound = L"Файл не найден: ";
inline constexpr const wchar_t *kOutside =
    L"Программа не запущена: путь ведёт за пределы диска или через ссылку.\r\n\r\nПуть: ";
inline constexpr const wchar_t *kShortcutRefused =
    L"Ярлык не открыт: ярлыки этого типа с диска не запускаются.\r\n\r\nФайл:\r\n";
inline constexpr const wchar_t *kShortcutDamaged = L"Ярлык не открыт: файл ярлыка повреждён.\r\n\r\nФайл:\r\n";
inline constexpr const wchar_t *kShortcutOutside =
    L"Ярлык не открыт: он ведёт за пределы диска\r\nили к файлу, который с диска не запускается.\r\n\r\n"
    L"Цель ярлыка:\r\n";
inline constexpr const wchar_t *kUndecodedNote =
    L"В Files.txt есть байты, которые не читаются в его кодировке: такие знаки показаны как «\uFFFD».";
inline constexpr const wchar_t *kStartFailed = L"Не удалось запустить программу:\r\n";
inline constexpr const wchar_t *kOpenFailed = L"Не удалось открыть папку:\r\n";
inline constexpr const wchar_t *kClipboardFailed = L"Не удалось скопировать серийный номер в буфер обмена.";
inline constexpr const wchar_t *kSerialCopied = L"Серийный номер скопирован в буфер обмена.";

} // namespace quenlo::launcher::texts
