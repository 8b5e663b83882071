#pragma once

#include "picker/drivelist.h"
#include "picker/folderlist.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quenlo {

// The folder picker ("Открыть"): one modeless window for the whole run, only shown and hidden,
// that hands a chosen folder to page 2 and reopens a prepared folder's catalogue.
class TOpenDir : public QWidget {
    Q_OBJECT
public:
    // Replaces the tree with the catalogue in that file; raises RuntimeError on failure.
    using LoadCatalogue = std::function<void(const QString &filesTxtPath)>;

    // A field the picker writes, asked for only when it writes, so its page may be built late.
    using Field = std::function<QLineEdit *()>;

    // The picker writes brDir and size; it starts at the working folder and stays hidden.
    TOpenDir(QLineEdit *brDir, QLineEdit *size, LoadCatalogue loadCatalogue, QWidget *parent = nullptr);
    TOpenDir(Field brDir, Field size, LoadCatalogue loadCatalogue, QWidget *parent = nullptr);

    // Shows the window, or only brings it to the front when it is already shown.
    void showPicker();

    QString currentFolder() const { return m_folders.currentFolder(); }
    void setCurrentFolder(const QString &folder);

    // Confirms the current folder (the window's Open).
    void OpenClick();
    // Hides the window (the window's Cancel, "Закрыть").
    void CancelClick();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Once, on the first show or folder given.
    void buildControls();
    bool DirectoryListBox1KeyDown(int key);
    void DirectoryListBox1Open(int row);
    void DriveComboBox1Change(int index);
    void rereadVolumes();
    void showCurrentFolder();

    Field m_brDir;
    Field m_size;
    LoadCatalogue m_loadCatalogue;

    picker::FolderList m_folders;
    picker::DriveList m_drives;

    QComboBox *m_driveComboBox = nullptr;
    QListWidget *m_directoryListBox = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace quenlo
