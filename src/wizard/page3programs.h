#pragma once

#include <QStringList>
#include <QWidget>

class QAction;

class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace quenlo {

class Catalogue;
class CatalogueView;
class ProgramDialog;

// Page 3: the program to add on the left, the catalogue tree on the right, the used space.
// The short names are the controls' own: N3 expands all, N4 collapses all, N2 clears the tree
// (the tree's pop-up menu PopupMenu1), Label4 shows the used space; Add and Del belong to TForm1.
class Page3Programs : public QWidget {
    Q_OBJECT
public:
    explicit Page3Programs(QWidget *parent = nullptr);

    bool singleFileMode() const;
    // Replaces the category list; the box's own text stays empty.
    void setCategories(const QStringList &items);

    void CopyDlgClick();
    void SerialClick();
    void OpenFileClick();
    void N2Click();
    void N3Click();
    void N4Click();
    // A program's file dropped on the page: as if OpenFile had chosen it. A folder: many-files
    // mode with the program in it (asked for with OpenFile's dialog unless it holds one only).
    void DropPath(const QString &path);

    QCheckBox *CopyDlg;
    QRadioButton *One;
    QRadioButton *Many;
    QLineEdit *FileDir;
    QPushButton *OpenFile;
    QLabel *Label2;
    QLineEdit *Name;
    QLabel *Label3;
    QComboBox *Cat;
    QCheckBox *Serial;
    QLineEdit *Ser;
    QPushButton *Add;
    ProgramDialog *OpenDialog1;
    QPushButton *Del;
    QCheckBox *DelCh;
    QLabel *Label4;
    Catalogue *catalogue;
    CatalogueView *TreeView1;
    QMenu *PopupMenu1;
    QAction *N3;
    QAction *N4;
    QAction *N2;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace quenlo
