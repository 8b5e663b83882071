// TreeView1: in-place editing through the real editor, selection, the pop-up menu, expanding.
#include "ui/messagebox.h"
#include "catalogue/catalogue.h"
#include "catalogue/view/catalogueview.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace quenlo;

namespace {

QLineEdit *openEditor(CatalogueView &view)
{
    // An item view makes its in-place editor a child of the viewport, so null means that no edit
    // is open. A closed editor is deleted later, from the event loop, and tests wait for null
    // instead of checking once.
    return view.viewport()->findChild<QLineEdit *>();
}

} // namespace

// init() and cleanup() run around every test and every data row, so each starts with a new page
// and collapsed entries. Pre-order numbers used throughout: 0 "Editor", 1 its path, 2 its "No
// Serial", 3 "Tool", 4 its path, 5 "deep" under that path, 6 the "No Serial" of "Tool".
class TestCatalogueView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void settings();
    void editsInPlace_data();
    void editsInPlace();
    void refusedTextKeepsOldOne_data();
    void refusedTextKeepsOldOne();
    void escapeKeepsOldText();
    void selectedEntry();
    void rightClickOpensPopupMenu();
    void expandsAndCollapsesAll();
    void expandBoxShowsState();
    void selectionShowsWithoutFocus();
    void tabbingInSelectsCurrentEntry_data();
    void tabbingInSelectsCurrentEntry();
    void menuKeyOpensMenuAtSelection_data();
    void menuKeyOpensMenuAtSelection();

private:
    // Valid between init() and cleanup(). The page is the parent of the other three and deletes
    // them with itself.
    Catalogue *m_catalogue = nullptr;
    CatalogueView *m_view = nullptr;
    QWidget *m_page = nullptr;
    // A second widget that can take the focus, for the tests where the view loses it or gets it
    // back.
    QLineEdit *m_other = nullptr;
};

void TestCatalogueView::init()
{
    // Drops what an earlier test left in the record of boxes, so takeShown() reports those of this
    // test alone.
    MessageBoxes::reset();
    MessageBoxes::setHeadless(true);
    m_page = new QWidget;
    m_page->resize(600, 400);
    m_catalogue = new Catalogue(m_page);
    m_view = new CatalogueView(m_page);
    m_view->setCatalogue(m_catalogue);
    m_view->setGeometry(0, 0, 233, 321);
    m_other = new QLineEdit(m_page);
    m_other->setGeometry(300, 0, 100, 21);
    m_catalogue->loadBytes("Editor\r\n\tGames\\Editor\\editor.exe\r\n\tNo Serial\r\n"
                           "Tool\r\n\tUtils\\Tool\\tool.exe\r\n\t\tdeep\r\n\tNo Serial\r\n");
    m_page->show();
    // Clicks, focus and grabbed pixels need a window that is really on screen, so no test starts
    // before that.
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    // Plain setFocus() does not count as tabbing in: the view has the focus but no entry is
    // selected, as selectedEntry() checks first.
    m_view->setFocus();
}

void TestCatalogueView::cleanup()
{
    // Deletes the view, the catalogue and the line edit too.
    delete m_page;
    MessageBoxes::setHeadless(false);
}

void TestCatalogueView::settings()
{
    QCOMPARE(m_view->objectName(), QStringLiteral("TreeView1"));
    // expandBoxShowsState() works out where the box is from this width.
    QCOMPARE(m_view->indentation(), 19);
    QVERIFY(m_view->isHeaderHidden());
    QVERIFY(m_view->rootIsDecorated());
    QCOMPARE(m_view->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!m_view->isSortingEnabled());
    QCOMPARE(m_view->dragDropMode(), QAbstractItemView::NoDragDrop);
    QVERIFY(!m_view->acceptDrops());
    // These two triggers are the edit key, F2 on most platforms, and a click on an entry that is
    // already selected.
    QVERIFY(m_view->editTriggers() & QAbstractItemView::EditKeyPressed);
    QVERIFY(m_view->editTriggers() & QAbstractItemView::SelectedClicked);
    // Added and loaded entries start collapsed.
    QVERIFY(!m_view->isExpanded(m_catalogue->index(0, 0)));
}

void TestCatalogueView::editsInPlace_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("typed");
    // Entries 0 and 3 are top-level ones, visible while the tree is collapsed.
    QTest::newRow("program name") << 0 << "Text Editor 2";
    QTest::newRow("empty text") << 0 << "";
    QTest::newRow("Cyrillic") << 3 << "Утилиты";
    QTest::newRow("leading and trailing blanks") << 3 << "  x  ";
}

void TestCatalogueView::editsInPlace()
{
    QFETCH(int, entry);
    QFETCH(QString, typed);
    const QModelIndex index = m_catalogue->entryAt(entry);
    // The edit key opens the editor on the current entry, so it has to be set before F2.
    m_view->setCurrentIndex(index);
    QTest::keyClick(m_view, Qt::Key_F2);
    QLineEdit *editor = openEditor(*m_view);
    QVERIFY(editor);
    QCOMPARE(editor->text(), m_catalogue->text(index));
    // The old text is removed by key first, so the row that types nothing really ends with an
    // empty line. insert() then puts in the new text whole, Cyrillic included, without a key for
    // every letter.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    editor->insert(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!openEditor(*m_view));

    // Blanks at both ends must arrive untrimmed, and a text that is taken brings up no message
    // box.
    QCOMPARE(m_catalogue->text(m_catalogue->entryAt(entry)), typed);
    QCOMPARE(MessageBoxes::takeShown().size(), 0);
}

void TestCatalogueView::refusedTextKeepsOldOne_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("Chinese") << QString::fromUtf8("编辑器");
    // insert() stands for the paste. The line break has to get as far as the catalogue, since it
    // is the catalogue that refuses it.
    QTest::newRow("pasted line break") << QStringLiteral("Editor\nTool");
}

void TestCatalogueView::refusedTextKeepsOldOne()
{
    QFETCH(QString, typed);
    const QModelIndex index = m_catalogue->entryAt(0);
    m_view->setCurrentIndex(index);
    QTest::keyClick(m_view, Qt::Key_F2);
    QLineEdit *editor = openEditor(*m_view);
    QVERIFY(editor);
    editor->selectAll();
    editor->insert(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!openEditor(*m_view));

    // The editor closes although the text was refused, and the entry shows its old name again.
    QCOMPARE(m_catalogue->text(m_catalogue->entryAt(0)), QStringLiteral("Editor"));
    const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    // Exactly one box: a commit tried twice on Return and on losing focus would show two.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, unstorableEntryText());
    QCOMPARE(shown[0].kind, MsgKind::Warning);
    QCOMPARE(shown[0].buttons, MsgButtons::Ok);
}

void TestCatalogueView::escapeKeepsOldText()
{
    m_view->setCurrentIndex(m_catalogue->entryAt(0));
    QTest::keyClick(m_view, Qt::Key_F2);
    QLineEdit *editor = openEditor(*m_view);
    QVERIFY(editor);
    // Changes the editor alone; the catalogue would get the text on a commit, and Escape closes
    // without one.
    editor->setText(QStringLiteral("changed"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!openEditor(*m_view));
    QCOMPARE(m_catalogue->text(m_catalogue->entryAt(0)), QStringLiteral("Editor"));
}

void TestCatalogueView::selectedEntry()
{
    QVERIFY(!m_view->selectedEntry().isValid());
    const QModelIndex tool = m_catalogue->entryAt(3);
    // "Editor" is collapsed, so "Tool" is the second row on screen. The rectangle is in viewport
    // coordinates, which is why the click goes to the viewport and not to the view.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(tool).center());
    QCOMPARE(m_view->selectedEntry(), tool);
    QCOMPARE(m_view->selectionModel()->selectedRows().size(), 1);

    // Once the entries are gone the view must report no selection, not an index into the old ones.
    m_catalogue->clear();
    QVERIFY(!m_view->selectedEntry().isValid());
}

void TestCatalogueView::rightClickOpensPopupMenu()
{
    QMenu menu;
    menu.addAction(QStringLiteral("Развернуть все"));
    m_view->setPopupMenu(&menu);
    const QModelIndex editor = m_catalogue->entryAt(0);
    const QModelIndex tool = m_catalogue->entryAt(3);
    m_view->setCurrentIndex(editor);

    const QPoint at = m_view->visualRect(tool).center();
    // The test click sends just the press and release. The context menu event, which a platform
    // adds on a real right click, is sent by hand after it.
    QTest::mouseClick(m_view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(m_view->viewport(), &event);

    QTRY_VERIFY(menu.isVisible());
    QCOMPARE(m_view->selectedEntry(), editor); // a right click leaves the selection alone
    // An open pop-up would take the input meant for the next test.
    menu.close();
}

void TestCatalogueView::expandsAndCollapsesAll()
{
    const QModelIndex tool = m_catalogue->entryAt(3);
    const QModelIndex toolPath = m_catalogue->entryAt(4);
    // Has to reach the second level as well: "deep" lies under the path of "Tool", and its row
    // exists once both of them are expanded.
    m_view->expandAll();
    QVERIFY(m_view->isExpanded(m_catalogue->entryAt(0)));
    QVERIFY(m_view->isExpanded(tool));
    QVERIFY(m_view->isExpanded(toolPath));
    QVERIFY(m_view->visualRect(m_catalogue->entryAt(5)).isValid()); // "deep" is on screen
    // Leaves are not "expanded", to the view nor to assistive tools.
    QVERIFY(!m_view->isExpanded(m_catalogue->entryAt(5)));
    QVERIFY(!m_view->isExpanded(m_catalogue->entryAt(6)));

    m_view->collapseAll();
    QVERIFY(!m_view->isExpanded(tool));
    QVERIFY(!m_view->isExpanded(toolPath));
    // An entry below a collapsed parent has no row, so its rectangle is invalid.
    QVERIFY(!m_view->visualRect(m_catalogue->entryAt(1)).isValid());

    // Both calls must also do nothing harmful on a catalogue without entries.
    m_catalogue->clear();
    m_view->expandAll();
    m_view->collapseAll();
    QCOMPARE(m_catalogue->rowCount(), 0);
}

void TestCatalogueView::expandBoxShowsState()
{
    // The expand box of "Editor" holds a "+" while collapsed and a "-" once expanded.
    const QModelIndex editor = m_catalogue->entryAt(0);
    const QRect row = m_view->visualRect(editor);
    // The box is centred in the indentation, x = 19 / 2 = 9. Two pixels above the middle of the
    // row lies on the upright stroke of a "+", while the "-" has nothing there, so this one pixel
    // tells them apart.
    const QPoint plusTop(m_view->indentation() / 2, row.top() + row.height() / 2 - 2);
    const QColor text = m_view->palette().color(QPalette::Text);
    // Grabs the viewport anew on every call, so the second check sees the box as drawn after
    // expand().
    auto pixel = [&] { return m_view->viewport()->grab().toImage().pixelColor(plusTop); };

    QCOMPARE(pixel(), text);
    m_view->expand(editor);
    QVERIFY(pixel() != text);
}

void TestCatalogueView::selectionShowsWithoutFocus()
{
    const QModelIndex tool = m_catalogue->entryAt(3);
    // ClearAndSelect makes the entry both current and selected, without a click.
    m_view->selectionModel()->setCurrentIndex(tool, QItemSelectionModel::ClearAndSelect);
    m_other->setFocus();
    QTRY_VERIFY(!m_view->hasFocus());

    // Right of the text, inside the row: the selection's own colour, not the window's.
    const QRect row = m_view->visualRect(tool);
    const QImage shot = m_view->viewport()->grab().toImage();
    const QPoint inRow(row.right() - 2, row.center().y());
    QCOMPARE(shot.pixelColor(inRow), CatalogueView::inactiveSelectionColour());
    const QRect other = m_view->visualRect(m_catalogue->entryAt(0));
    // The row that is not selected keeps the plain background, so the grey is not just what the
    // whole view turns to without focus.
    QCOMPARE(shot.pixelColor(other.right() - 2, other.center().y()), m_view->palette().color(QPalette::Base));
    // The text stays readable: dark on the light grey.
    const QColor text = m_view->palette().color(QPalette::Inactive, QPalette::HighlightedText);
    // Lightness runs from 0 to 255, so a gap above 120 is nearly half the scale.
    QVERIFY(qAbs(text.lightness() - CatalogueView::inactiveSelectionColour().lightness()) > 120);
}

void TestCatalogueView::tabbingInSelectsCurrentEntry_data()
{
    QTest::addColumn<int>("current"); // -1: none yet
    QTest::addColumn<int>("selected");
    // With no current entry the first one gets selected; with a current one that is not selected,
    // that one is, and not the first.
    QTest::newRow("first time") << -1 << 0;
    QTest::newRow("after arrows") << 3 << 3;
}

void TestCatalogueView::tabbingInSelectsCurrentEntry()
{
    QFETCH(int, current);
    QFETCH(int, selected);
    // init() left the focus in the view, so it has to leave before it can come in by Tab.
    m_other->setFocus();
    // NoUpdate moves the current entry and leaves the selection empty, the state in which tabbing
    // in has something to do.
    if (current >= 0)
        m_view->selectionModel()->setCurrentIndex(m_catalogue->entryAt(current), QItemSelectionModel::NoUpdate);
    QVERIFY(!m_view->selectedEntry().isValid());

    // The page has two widgets that take the focus, so Tab from the line edit goes round to the
    // view.
    QTest::keyClick(m_other, Qt::Key_Tab);
    QTRY_VERIFY(m_view->hasFocus());
    QCOMPARE(m_view->selectedEntry(), m_catalogue->entryAt(selected));

    // A click elsewhere and back by mouse leaves an existing choice alone.
    m_other->setFocus();
    // The focus reason is what separates this from Tab.
    m_view->setFocus(Qt::MouseFocusReason);
    QCOMPARE(m_view->selectedEntry(), m_catalogue->entryAt(selected));
}

void TestCatalogueView::menuKeyOpensMenuAtSelection_data()
{
    // Keys and modifiers travel as int, a type QFETCH knows without registration, and are cast
    // back for the key click.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void TestCatalogueView::menuKeyOpensMenuAtSelection()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QMenu menu;
    menu.addAction(QStringLiteral("Развернуть все"));
    m_view->setPopupMenu(&menu);
    const QModelIndex tool = m_catalogue->entryAt(3);
    // "Tool" is the second row, so a menu opened at the top of the view would miss the position
    // checked below.
    m_view->selectionModel()->setCurrentIndex(tool, QItemSelectionModel::ClearAndSelect);

    QTest::keyClick(m_view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(menu.isVisible());
    const QRect row = m_view->visualRect(tool);
    const QPoint rowBottom = m_view->viewport()->mapToGlobal(row.bottomLeft());
    // The menu opens under the selected row, not at the mouse pointer. Two pixels are allowed
    // because bottomLeft() is the last pixel line inside the row, not the first one below it.
    QVERIFY2(qAbs(menu.pos().y() - rowBottom.y()) <= 2,
             qPrintable(QStringLiteral("menu at %1, row ends at %2").arg(menu.pos().y()).arg(rowBottom.y())));
    QCOMPARE(m_view->selectedEntry(), tool);
    menu.close();
}

// Starts a full QApplication, which widgets need, unlike the model tests.
QTEST_MAIN(TestCatalogueView)
#include "tst_catalogue_view.moc"
