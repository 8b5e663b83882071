#include "catalogueview.h"

#include "ui/messagebox.h"
#include "catalogue/catalogue.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <vector>

namespace quenlo {
namespace {

// Stores the confirmed text, an empty one included, or refuses it with a warning.
class EntryTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        const QString text = edit->text();
        if (!Catalogue::canStore(text)) {
            // The view holds back further commits of this editor while we ask.
            MessageDlg(unstorableEntryText(), MsgKind::Warning, MsgButtons::Ok);
            return;
        }
        model->setData(index, text, Qt::EditRole);
    }
};

// Every other pixel, aligned to the viewport, so lines of neighbouring rows join up.
void addDottedLine(QList<QPoint> &points, int x1, int y1, int x2, int y2)
{
    if (x1 == x2) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            if (((x1 + y) & 1) == 0)
                points.append(QPoint(x1, y));
    } else {
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            if (((x + y1) & 1) == 0)
                points.append(QPoint(x, y1));
    }
}

bool hasNextSibling(const QModelIndex &index)
{
    return index.row() + 1 < index.model()->rowCount(index.parent());
}

} // namespace

CatalogueView::CatalogueView(QWidget *parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setIndentation(19);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // As a Windows tree: a double click expands, F2 or a click on the selected entry edits.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setExpandsOnDoubleClick(true);
    // Every row is one line of text, so the view need not measure rows one by one.
    setUniformRowHeights(true);
    setItemDelegate(new EntryTextDelegate(this));
    setContextMenuPolicy(Qt::DefaultContextMenu);

    // Without the focus the selected entry stays marked, in grey, so Del never removes a program
    // the user cannot see.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, inactiveSelectionColour());
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::Text));
    setPalette(colours);
}

void CatalogueView::expandAll()
{
    QAbstractItemModel *entries = model();
    if (!entries)
        return;
    // With the layout pending, expand() only records each entry and the view lays out once.
    scheduleDelayedItemsLayout();
    std::vector<QModelIndex> parents{QModelIndex()};
    while (!parents.empty()) {
        const QModelIndex parent = parents.back();
        parents.pop_back();
        const int rows = entries->rowCount(parent);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex entry = entries->index(row, 0, parent);
            if (entries->hasChildren(entry)) {
                expand(entry);
                parents.push_back(entry);
            }
        }
    }
    executeDelayedItemsLayout();
}

QRect CatalogueView::visualRect(const QModelIndex &index) const
{
    return isVisible() ? QTreeView::visualRect(index) : QRect();
}

QColor CatalogueView::inactiveSelectionColour()
{
    return QColor(0xD4, 0xD0, 0xC8);
}

void CatalogueView::setCatalogue(Catalogue *catalogue)
{
    setModel(catalogue);
}

Catalogue *CatalogueView::catalogue() const
{
    return qobject_cast<Catalogue *>(model());
}

QModelIndex CatalogueView::selectedEntry() const
{
    if (!selectionModel())
        return {};
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

void CatalogueView::setPopupMenu(QMenu *menu)
{
    m_popupMenu = menu;
}

void CatalogueView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupMenu) {
        QTreeView::contextMenuEvent(event);
        return;
    }
    if (event->reason() == QContextMenuEvent::Keyboard)
        popupAtSelection();
    else
        m_popupMenu->popup(event->globalPos());
    event->accept();
}

void CatalogueView::popupAtSelection()
{
    if (!m_popupMenu)
        return;
    // Below the selected entry's text, or at the tree's corner when nothing is selected.
    const QModelIndex entry = selectedEntry();
    QRect rect = entry.isValid() ? visualRect(entry) : QRect();
    QPoint at =
        rect.isValid() && viewport()->rect().intersects(rect) ? QPoint(rect.left() + 8, rect.bottom()) : QPoint(2, 2);
    m_popupMenu->popup(viewport()->mapToGlobal(at));
}

void CatalogueView::keyPressEvent(QKeyEvent *event)
{
    const bool menuKey =
        event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey && m_popupMenu) {
        popupAtSelection();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CatalogueView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    // Tabbing in selects the entry that has the focus ring, so Del acts on what is marked.
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (!byKeyboard || !model() || !selectionModel() || selectedEntry().isValid() || model()->rowCount() == 0)
        return;
    QModelIndex current = currentIndex();
    if (!current.isValid())
        current = model()->index(0, 0);
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CatalogueView::mousePressEvent(QMouseEvent *event)
{
    // A right click opens the pop-up menu and leaves the selection alone, as on Windows.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void CatalogueView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const int indent = indentation();
    int depth = 0;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        ++depth;
    const int left = isRightToLeft() ? rect.right() - (depth + 1) * indent + 1 : rect.left();
    const int top = rect.top();
    const int bottom = rect.bottom();
    const int middle = rect.top() + rect.height() / 2;
    auto centre = [&](int level) { return left + level * indent + indent / 2; };

    QList<QPoint> dots;
    // Lines of the ancestors that have siblings still to come.
    QModelIndex ancestor = index.parent();
    for (int level = depth - 1; level >= 0; --level, ancestor = ancestor.parent())
        if (hasNextSibling(ancestor))
            addDottedLine(dots, centre(level), top, centre(level), bottom);
    // The entry's own joint: up to the entry above, down to its next sibling, across to the text.
    const int x = centre(depth);
    const bool first = index.row() == 0 && depth == 0;
    addDottedLine(dots, x, first ? middle : top, x, hasNextSibling(index) ? bottom : middle);
    addDottedLine(dots, x, middle, left + (depth + 1) * indent - 2, middle);

    painter->save();
    painter->setPen(palette().color(QPalette::Dark));
    painter->drawPoints(dots.constData(), int(dots.size()));

    if (model()->hasChildren(index)) {
        const QRect box(x - 4, middle - 4, 8, 8);
        painter->setPen(palette().color(QPalette::Dark));
        painter->setBrush(palette().color(QPalette::Base));
        painter->drawRect(box);
        painter->setPen(palette().color(QPalette::Text));
        painter->drawLine(x - 2, middle, x + 2, middle);
        if (!isExpanded(index))
            painter->drawLine(x, middle - 2, x, middle + 2);
    }
    painter->restore();
}

} // namespace quenlo
