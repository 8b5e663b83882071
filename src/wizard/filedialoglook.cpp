/*
 * Adapts Qt's own file dialog to a Russian locale and keeps its detail columns wide enough. An
 * icon provider replaces the type names left in English, and a delegate on the size column draws
 * the text from shownSize. fitColumns measures header titles, sample values and the listed types,
 * so it has to run after a folder is loaded; lookAfter ties it to the model's directoryLoaded
 * signal.
 */
#include "filedialoglook.h"

#include "progress/sizetext.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>

namespace quenlo::filedialoglook {
namespace {

// Column numbers of QFileSystemModel, where 0 is the name.
constexpr int kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3;

bool russianLocale()
{
    return QLocale().language() == QLocale::Russian;
}

// Qt's translation is asked first; what it leaves in English is said here.
class RussianTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override
    {
        QString qts = QFileIconProvider::type(info);
        // These are Qt's untranslated texts. Once a translation is in effect nothing matches and
        // its wording passes through unchanged.
        if (qts == QLatin1String("Folder") || qts == QLatin1String("File Folder"))
            return QStringLiteral("Папка");
        if (qts == QLatin1String("Drive"))
            return QStringLiteral("Диск");
        if (qts == QLatin1String("Shortcut"))
            return QStringLiteral("Ярлык");
        if (qts == QLatin1String("Unknown"))
            return QStringLiteral("Неизвестный");
        return qts;
    }
};

// The model writes sizes with the locale's number but English units ("442,38 KiB"): the size
// column shows them as Explorer does, in kilobytes ("443 КБ").
class RussianSizes : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, including the text, so the replacement
        // has to come after it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = shownSize(index);
    }
};

int widest(const QFontMetrics &metrics, const QStringList &texts)
{
    int width = 0;
    for (const QString &text : texts)
        width = std::max(width, metrics.horizontalAdvance(text));
    return width;
}

} // namespace

QString shownSize(const QModelIndex &index)
{
    // An index from another model, such as a proxy, fails the cast and keeps that model's own
    // text; so do folders.
    const auto *model = qobject_cast<const QFileSystemModel *>(index.model());
    if (!model || model->isDir(index))
        return index.data().toString();
    return sizetext::kilobytes(model->size(index), sizetext::Language::Russian);
}

void speakTheLocale(QFileDialog *dialog)
{
    if (!russianLocale())
        return;
    static RussianTypes types; // the dialogs keep a pointer to it, never its ownership
    dialog->setIconProvider(&types);
    // The delegate is given the view as parent because the view does not take ownership of it. A
    // dialog without Qt's detail view is skipped.
    if (auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView")))
        view->setItemDelegateForColumn(kSizeColumn, new RussianSizes(view));
}

void fitColumns(QFileDialog *dialog)
{
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model || model->columnCount() <= kDateColumn)
        return;
    const QFontMetrics metrics(view->font());
    const int padding = 24;
    // Columns only grow, so a width the user has enlarged is kept. A text 110 wide asks for 134;
    // one 310 wide would ask for 334 and is held to 320.
    auto widen = [&](int column, int wanted) {
        wanted = std::min(wanted + padding, 320); // a very long type may still be cut
        if (view->header()->sectionSize(column) < wanted)
            view->header()->resizeSection(column, wanted);
    };
    auto title = [&](int column) { return model->headerData(column, Qt::Horizontal).toString(); };
    // Two-digit day, month, hour and minute make this a long example of the short date format.
    const QString sample = QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
    // Both forms are measured, since the delegate's kilobytes appear only under a Russian locale
    // and the model's own format otherwise.
    QStringList sizes{title(kSizeColumn), sizetext::kilobytes(999'999'999, sizetext::Language::Russian),
                      QLocale().formattedDataSize(999'999'999)};
    QStringList types{title(kTypeColumn)};
    const QModelIndex root = view->rootIndex();
    // At most 2000 rows are measured, which bounds the work done after each listing of a huge
    // folder.
    for (int row = 0, rows = std::min(model->rowCount(root), 2000); row < rows; ++row)
        types << model->index(row, kTypeColumn, root).data().toString();
    widen(kSizeColumn, widest(metrics, sizes));
    widen(kTypeColumn, widest(metrics, types));
    widen(kDateColumn, widest(metrics, {title(kDateColumn), sample}));
}

void lookAfter(QFileDialog *dialog)
{
    speakTheLocale(dialog);
    // With the dialog as context, the connection ends when the dialog is destroyed.
    for (auto *model : dialog->findChildren<QFileSystemModel *>())
        QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog, [dialog] { fitColumns(dialog); });
}

} // namespace quenlo::filedialoglook
