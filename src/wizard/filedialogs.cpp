#include "filedialogs.h"

#include "filedialoglook.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <deque>

namespace quenlo {

namespace {

QLineEdit *nameField(QFileDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// A new name typed at once replaces the remembered one instead of being appended to it.
void selectRememberedName(QFileDialog *dialog)
{
    if (QLineEdit *name = nameField(dialog); name && !name->isModified()) {
        name->setFocus(Qt::OtherFocusReason);
        name->selectAll();
    }
}

// The name completer's pop-up is a window of its own. A completer that found no match retries
// when the folder it waits for has been read, which can be after the dialog closed: forget the
// prefix, so it has nothing to retry, and hide what is shown.
void hideCompleterPopups(QFileDialog *dialog)
{
    for (auto *completer : dialog->findChildren<QCompleter *>()) {
        completer->setCompletionPrefix(QString());
        if (completer->popup())
            completer->popup()->hide();
    }
}

} // namespace

static std::deque<std::optional<QString>> &nextAnswers()
{
    static std::deque<std::optional<QString>> answers;
    return answers;
}

void FileOpenDialog::setNextAnswer(std::optional<QString> answer)
{
    nextAnswers().push_back(std::move(answer));
}

FileOpenDialog::FileOpenDialog(QWidget *parent, const QString &name, QList<Filter> filters)
    : QObject(parent)
    , m_parent(parent)
    , m_name(name)
    , m_filters(std::move(filters))
{
    setObjectName(name);
}

QFileDialog *FileOpenDialog::dialog()
{
    if (!m_dialog) {
        m_dialog = new QFileDialog(m_parent);
        m_dialog->setObjectName(m_name);
        m_dialog->setOption(QFileDialog::DontUseNativeDialog);
        m_dialog->setOption(QFileDialog::ReadOnly, false);
        m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name is taken whether or not such a file exists.
        m_dialog->setFileMode(QFileDialog::AnyFile);
        QStringList texts;
        for (const Filter &filter : m_filters)
            texts << filter.text;
        m_dialog->setNameFilters(texts);
        m_dialog->setSizeGripEnabled(true);
        filedialoglook::speakTheLocale(m_dialog);
        connect(m_dialog, &QFileDialog::filterSelected, this,
                [this](const QString &text) { applyFilter(filterIndexOf(text)); });
        // The list of files arrives after the dialog is shown, and selecting the remembered
        // file in it rewrites the name field.
        for (auto *model : m_dialog->findChildren<QFileSystemModel *>())
            connect(model, &QFileSystemModel::directoryLoaded, m_dialog, [dialog = m_dialog] {
                if (dialog->isVisible()) {
                    selectRememberedName(dialog);
                    filedialoglook::fitColumns(dialog);
                }
            });
        prepare(m_dialog);
    }
    return m_dialog;
}

std::optional<QString> FileOpenDialog::execute()
{
    std::optional<QString> chosen;
    if (!nextAnswers().empty()) {
        chosen = nextAnswers().front();
        nextAnswers().pop_front();
    } else {
        QFileDialog *box = dialog();
        box->selectNameFilter(m_filters.value(m_filterIndex).text);
        applyFilter(m_filterIndex);
        if (!m_fileName.isEmpty()) {
            box->setDirectory(QFileInfo(m_fileName).absolutePath());
            box->selectFile(m_fileName);
        }
        QTimer::singleShot(0, box, [box] {
            selectRememberedName(box);
            filedialoglook::fitColumns(box);
        });
        const int result = box->exec();
        hideCompleterPopups(box);
        if (result == QDialog::Accepted && !box->selectedFiles().isEmpty()) {
            chosen = box->selectedFiles().constFirst();
            m_filterIndex = std::max(0, filterIndexOf(box->selectedNameFilter()));
        }
    }
    if (chosen)
        m_fileName = *chosen;
    return chosen;
}

int FileOpenDialog::filterIndexOf(const QString &text) const
{
    for (int i = 0; i < m_filters.size(); ++i)
        if (m_filters[i].text == text)
            return i;
    return -1;
}

// The dialog reads its patterns from the filter text, where "(*.rar; *.zip)" would give
// "*.rar;", and matches them by letter case on this file system: set them on its model instead.
void FileOpenDialog::applyFilter(int index)
{
    if (!m_dialog || index < 0 || index >= m_filters.size())
        return;
    for (auto *model : m_dialog->findChildren<QFileSystemModel *>()) {
        model->setFilter(model->filter() & ~QDir::CaseSensitive);
        model->setNameFilters(m_filters[index].patterns);
    }
}

ProgramDialog::ProgramDialog(QWidget *parent)
    : FileOpenDialog(parent, QStringLiteral("OpenDialog1"),
                     {{QStringLiteral("Исполняющие файлы (*.exe)"), {QStringLiteral("*.EXE")}},
                      {QStringLiteral("Архивы (*.rar; *.zip)"), {QStringLiteral("*.RAR"), QStringLiteral("*.ZIP")}},
                      {QStringLiteral("Все файлы (*.*)"), {QStringLiteral("*")}}})
{}

IconDialog::IconDialog(QWidget *parent)
    : FileOpenDialog(parent, QStringLiteral("OpenIco"), {{QStringLiteral("Icons (*.ico)"), {QStringLiteral("*.ico")}}})
{}

void IconDialog::prepare(QFileDialog *dialog)
{
    auto *preview = new QLabel(dialog);
    preview->setObjectName("preview");
    preview->setFixedSize(96, 96);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout()))
        grid->addWidget(preview, 1, grid->columnCount(), 2, 1);
    connect(dialog, &QFileDialog::currentChanged, preview, [preview](const QString &path) {
        const QIcon icon(path);
        preview->setPixmap(QFileInfo(path).isFile() ? icon.pixmap(64, 64) : QPixmap());
    });
}

} // namespace quenlo
