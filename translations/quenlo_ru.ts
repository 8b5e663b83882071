<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>IoError</name>
    <message>
        <source>File not found</source>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Недопустимое имя файла</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Слишком много открытых файлов</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Нет доступа к файлу</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Диск заполнен</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>Ошибка ввода-вывода %1</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Не удаётся открыть файл &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Не удаётся создать файл &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Не удаётся записать файл &quot;%1&quot;. %2</translation>
    </message>
</context>
<context>
    <name>MessageDlg</name>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Да</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Нет</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>QComboBox</name>
    <message>
        <source>Open the combo box selection popup</source>
        <translation>Открыть список</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>Cannot move &quot;%1&quot; to the trash. %2.</source>
        <translation>Не удаётся переместить &quot;%1&quot; в корзину. %2.</translation>
    </message>
    <message>
        <source>Cannot delete &quot;/&quot;: it is the root folder.</source>
        <translation>Не удаётся удалить &quot;/&quot;: это корневая папка.</translation>
    </message>
    <message>
        <source>Cannot delete &quot;%1&quot;: it does not name a file or folder.</source>
        <translation>Не удаётся удалить &quot;%1&quot;: это не файл и не папка.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists.

Do you want to replace it?</source>
        <translation>&quot;%1&quot; уже существует.

Заменить?</translation>
    </message>
    <message>
        <source>these %1 items</source>
        <translation>эти объекты (%1)</translation>
    </message>
    <message>
        <source>Are you sure you want to move %1 to the trash?</source>
        <translation>Вы действительно хотите переместить в корзину %1?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete %1?</source>
        <translation>Вы действительно хотите безвозвратно удалить %1?</translation>
    </message>
    <message>
        <source>Cannot copy &quot;%1&quot;</source>
        <translation>Не удаётся скопировать &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;</source>
        <translation>Не удаётся записать &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot copy &quot;%1&quot; to &quot;%2&quot;</source>
        <translation>Не удаётся скопировать &quot;%1&quot; в &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;</source>
        <translation>Не удаётся создать папку &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot delete &quot;%1&quot;</source>
        <translation>Не удаётся удалить &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot copy &quot;%1&quot;: it is neither a file nor a folder.</source>
        <translation>Не удаётся скопировать &quot;%1&quot;: это не файл и не папка.</translation>
    </message>
    <message>
        <source>Cannot copy &quot;%1&quot; to &quot;%2&quot;: the destination folder is inside the source folder.</source>
        <translation>Не удаётся скопировать &quot;%1&quot; в &quot;%2&quot;: папка назначения находится внутри исходной папки.</translation>
    </message>
    <message>
        <source>Cannot copy &quot;%1&quot;: the source and the destination are the same file.</source>
        <translation>Не удаётся скопировать &quot;%1&quot;: исходный файл и файл назначения совпадают.</translation>
    </message>
    <message>
        <source>Cannot copy the folder &quot;%1&quot; to &quot;%2&quot;: a file with that name already exists.</source>
        <translation>Не удаётся скопировать папку &quot;%1&quot; в &quot;%2&quot;: файл с таким именем уже существует.</translation>
    </message>
    <message>
        <source>Cannot copy the file &quot;%1&quot; to &quot;%2&quot;: a folder with that name already exists.</source>
        <translation>Не удаётся скопировать файл &quot;%1&quot; в &quot;%2&quot;: папка с таким именем уже существует.</translation>
    </message>
    <message>
        <source>Cannot copy to &quot;%1&quot;: it is a link, which a copy neither replaces nor writes through.</source>
        <translation>Не удаётся скопировать в &quot;%1&quot;: это ссылка, а копирование не заменяет ссылки и не пишет через них.</translation>
    </message>
    <message>
        <source>Cannot copy to &quot;%1&quot;: the folder was replaced while the copy was prepared.</source>
        <translation>Не удаётся скопировать в &quot;%1&quot;: папку подменили, пока готовилось копирование.</translation>
    </message>
    <message>
        <source>No %1 was given.</source>
        <translation>Не указан %1.</translation>
    </message>
    <message>
        <source>Cannot copy: %1 destinations were given for %2 sources.</source>
        <translation>Не удаётся скопировать: указано путей назначения — %1, исходных путей — %2.</translation>
    </message>
    <message>
        <source>file to copy</source>
        <translation>файл для копирования</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>путь назначения</translation>
    </message>
    <message>
        <source>file to delete</source>
        <translation>файл для удаления</translation>
    </message>
</context>
<context>
    <name>SizeText</name>
    <message>
        <source>%1 MB</source>
        <translation>%1 МБ</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 ГБ</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 КБ</translation>
    </message>
    <message>
        <source>%1 GB/s</source>
        <translation>%1 ГБ/с</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 МБ/с</translation>
    </message>
    <message>
        <source>%1 items/s</source>
        <translation>%1 объектов/с</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>осталось около %1 ч %2 мин</translation>
    </message>
    <message>
        <source>about %1 min %2 s left</source>
        <translation>осталось около %1 мин %2 с</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>осталось около %1 с</translation>
    </message>
</context>
<context>
    <name>quenlo::ProgressWindow</name>
    <message>
        <source>Copying</source>
        <translation>Копирование</translation>
    </message>
    <message>
        <source>Deleting</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Copying...</source>
        <translation>Копирование...</translation>
    </message>
    <message>
        <source>Deleting...</source>
        <translation>Удаление...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>%1 of %2 copied</source>
        <translation>Скопировано %1 из %2</translation>
    </message>
    <message>
        <source>%1 copied</source>
        <translation>Скопировано %1</translation>
    </message>
    <message>
        <source>%1 items deleted</source>
        <translation>Удалено объектов: %1</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Отмена...</translation>
    </message>
</context>
</TS>
