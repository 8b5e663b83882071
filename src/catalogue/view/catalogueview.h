#pragma once

#include <QMenu>
#include <QPointer>
#include <QTreeView>

namespace quenlo {

class Catalogue;

// TreeView1: the catalogue's tree control on page 3. Lines and expand boxes as a Windows tree,
// single selection, no sorting, no drag and drop, in-place editing by F2 or a click on the
// selected entry. An edited text that Windows-1251 cannot hold is refused with a warning and
// the entry keeps its text. expandAll() and collapseAll() are the tree's FullExpand/FullCollapse.
class CatalogueView : public QTreeView {
    Q_OBJECT
public:
    explicit CatalogueView(QWidget *parent = nullptr);

    void setCatalogue(Catalogue *catalogue);
    Catalogue *catalogue() const;

    // The entry the user selected, or none (an invalid index).
    QModelIndex selectedEntry() const;

    // PopupMenu1: opened at the pointer on a right click, at the selected entry by the menu key
    // or Shift+F10. The view does not own it.
    void setPopupMenu(QMenu *menu);
    QMenu *popupMenu() const { return m_popupMenu; }

    // Every entry that has children expanded. Qt's own expandAll marks the leaves expanded too,
    // which assistive tools then report.
    void expandAll();

    // The selection's colour while the tree has no focus.
    static QColor inactiveSelectionColour();

    // No place for an entry while the tree is not on screen (another page is shown), so
    // assistive tools do not report its rows as showing.
    QRect visualRect(const QModelIndex &index) const override;

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void popupAtSelection();

    QPointer<QMenu> m_popupMenu;
};

} // namespace quenlo
