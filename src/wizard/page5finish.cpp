/*
 * Lays out the last page: the closing text in a memo that cannot be edited, and the folder button
 * below it.
 */
#include "page5finish.h"

#include "memo.h"
#include "ui/theme.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace quenlo {

QString Page5Finish::closingText()
{
    // The three empty items between two paragraphs become three blank lines once joined.
    return QStringList{
        QStringLiteral("Благодарим вас за использование нашей программы!"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("Нажмите кнопку \"Папка\" для просмотра содержимого папки."),
        QString(),
        QString(),
        QString(),
        QStringLiteral(
            "Нажмите кнопку \"Готово\" для завершения, если вы хотите что-нибудь исправить нажмите \"Назад\"."),
    }
        .join(u'\n');
}

Page5Finish::Page5Finish(QWidget *parent)
    : QWidget(parent)
{
    Memo2 = makeMemo(this, QStringLiteral("Memo2"), closingText());
    Memo2->setAccessibleName(QStringLiteral("Завершение"));
    theme::place(Memo2, 0, 0, 533, 270);

    Folder = new QPushButton(QStringLiteral("Папка"), this);
    Folder->setObjectName("Folder");
    Folder->setIcon(QIcon(theme::yellowFolderPicture()));
    // Set explicitly because a button otherwise limits its icon to the style's default size.
    Folder->setIconSize(QSize(23, 20));
    theme::place(Folder, 0, 280, 75, 33);
}

} // namespace quenlo
