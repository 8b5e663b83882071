/*
 * Shows the folder picker: a drive selector above an indented list of folders, with buttons to
 * open and close. User actions change the folder model, then showCurrentFolder redraws the list
 * and the selector from it, so the widgets hold no state of their own that matters. Rows of the
 * list match the model's entries, and rows of the selector match the drive list's volumes, which
 * lets a plain index pass between them. The controls must exist before anything is drawn; both
 * showing the window and setting a folder see to that.
 */
#include "topendir.h"

#include "appfiles/appfiles.h"
#include "ui/guard.h"
#include "driveicon.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QAbstractItemView>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace quenlo {

namespace {

constexpr int kItemHeight = 16;
constexpr int kIndentPerLevel = 8;
// Item data written by showCurrentFolder and read back by the delegate's indent.
constexpr int kDepthRole = Qt::UserRole + 1;

// Shifts each entry right by its depth, as a directory list box draws its tree of folders.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted(option);
        // Only the left edge moves: an entry at depth 3 starts 24 pixels in and still ends at the
        // right edge.
        shifted.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The indent counts towards the width, or the sideways scroll range would stop short of
        // the end of deep entries.
        return {size.width() + indent(index), kItemHeight};
    }

private:
    static int indent(const QModelIndex &index) { return index.data(kDepthRole).toInt() * kIndentPerLevel; }
};

QString volumeText(const picker::Volume &volume)
{
    return volume.label.isEmpty() ? volume.root : volume.root + QStringLiteral("  [") + volume.label + u']';
}

// The returned function gives null once the field is destroyed, so the picker may outlive the
// field it writes to.
TOpenDir::Field fieldAt(QLineEdit *edit)
{
    return [field = QPointer<QLineEdit>(edit)] { return field.data(); };
}

} // namespace

TOpenDir::TOpenDir(QLineEdit *brDir, QLineEdit *size, LoadCatalogue loadCatalogue, QWidget *parent)
    : TOpenDir(fieldAt(brDir), fieldAt(size), std::move(loadCatalogue), parent)
{}

TOpenDir::TOpenDir(Field brDir, Field size, LoadCatalogue loadCatalogue, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
    , m_brDir(std::move(brDir))
    , m_size(std::move(size))
    , m_loadCatalogue(std::move(loadCatalogue))
    , m_folders(QDir::currentPath())
{
    setObjectName(QStringLiteral("OpenDir"));
    setWindowTitle(QStringLiteral("Открыть"));
    // Closing the picker hides it; it never decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(theme::windowFont());
    setFixedSize(274, 333);
    move(296, 114);
    // The controls are made, and the volumes and folders read, when the window is first shown
    // or given a folder: it starts hidden, and most runs never open it.
}

void TOpenDir::buildControls()
{
    // The list box doubles as the mark that the controls are built, so later calls do nothing.
    if (m_directoryListBox)
        return;
    m_directoryListBox = new QListWidget(this);
    m_directoryListBox->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_directoryListBox->setAccessibleName(QStringLiteral("Папки"));
    m_directoryListBox->setGeometry(0, 32, 273, 265);
    m_directoryListBox->setIconSize(QSize(16, 16));
    // Long folder names scroll sideways rather than being cut.
    m_directoryListBox->setTextElideMode(Qt::ElideNone);
    m_directoryListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_directoryListBox->setItemDelegate(new IndentingDelegate(m_directoryListBox));
    // Lets eventFilter see Enter and Escape before the list handles them.
    m_directoryListBox->installEventFilter(this);
    connect(m_directoryListBox, &QListWidget::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            DirectoryListBox1Open(index.row());
    });

    m_driveComboBox = new QComboBox(this);
    m_driveComboBox->setObjectName(QStringLiteral("DriveComboBox1"));
    m_driveComboBox->setAccessibleName(QStringLiteral("Диск"));
    m_driveComboBox->setGeometry(0, 0, 273, 19);
    // `activated` comes from a user's choice, not from setCurrentIndex, and also when the same
    // drive is chosen again.
    connect(m_driveComboBox, &QComboBox::activated, this, &TOpenDir::DriveComboBox1Change);

    m_open = new QPushButton(QStringLiteral("Открыть"), this);
    m_open->setObjectName(QStringLiteral("Open"));
    m_open->setGeometry(48, 304, 75, 25);
    connect(m_open, &QPushButton::clicked, this, &TOpenDir::OpenClick);

    m_cancel = new QPushButton(QStringLiteral("Закрыть"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    m_cancel->setGeometry(144, 304, 75, 25);
    connect(m_cancel, &QPushButton::clicked, this, &TOpenDir::CancelClick);

    // Enter and Escape never press a button.
    for (QPushButton *button : {m_open, m_cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    setTabOrder(m_directoryListBox, m_driveComboBox);
    setTabOrder(m_driveComboBox, m_open);
    setTabOrder(m_open, m_cancel);
    m_directoryListBox->setFocus();
}

void TOpenDir::showPicker()
{
    show();
    raise();
    activateWindow();
}

void TOpenDir::setCurrentFolder(const QString &folder)
{
    // showCurrentFolder uses the list and the selector, so they have to be made first, even while
    // the window is hidden.
    buildControls();
    m_folders.setCurrentFolder(folder);
    showCurrentFolder();
}

void TOpenDir::OpenClick()
{
    guarded([this] {
        const QString folder = m_folders.currentFolder();
        // The folder is handed over and the picker hidden before the catalogue is looked for. A
        // folder without one therefore still fills the field, but leaves the size alone and loads
        // nothing.
        if (QLineEdit *brDir = m_brDir())
            brDir->setText(folder);
        hide();
        const QString catalogue = picker::catalogueFileIn(folder);
        if (!picker::isCatalogueFile(catalogue))
            return;
        // Whole, even past the four characters a user may type into the field.
        const QString capacity = appfiles::ReadSizeFile();
        if (QLineEdit *size = m_size())
            size->setText(capacity);
        if (m_loadCatalogue)
            m_loadCatalogue(catalogue);
    });
}

void TOpenDir::CancelClick()
{
    guarded([this] { hide(); });
}

void TOpenDir::setVisible(bool visible)
{
    // Before the window shows, so the controls show with it.
    if (visible)
        buildControls();
    QWidget::setVisible(visible);
}

void TOpenDir::showEvent(QShowEvent *event)
{
    // Folders may have come and gone, and volumes been mounted, while the window was hidden.
    if (!event->spontaneous()) {
        // Spontaneous events, such as a restore from the minimised state, skip this. Volumes are
        // read first because showCurrentFolder selects one of them by index.
        guarded([this] {
            rereadVolumes();
            m_folders.reread();
            showCurrentFolder();
        });
    }
    QWidget::showEvent(event);
}

bool TOpenDir::eventFilter(QObject *watched, QEvent *event)
{
    // True stops the key here; with false the list still gets it, so the arrow keys keep moving
    // the selection.
    if (watched == m_directoryListBox && event->type() == QEvent::KeyPress)
        return DirectoryListBox1KeyDown(static_cast<QKeyEvent *>(event)->key());
    return QWidget::eventFilter(watched, event);
}

bool TOpenDir::DirectoryListBox1KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        guarded([this] { hide(); });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no current row this passes -1, which the folder model ignores.
        DirectoryListBox1Open(m_directoryListBox->currentRow());
        return true;
    default:
        return false;
    }
}

void TOpenDir::DirectoryListBox1Open(int row)
{
    guarded([this, row] {
        m_folders.open(row);
        showCurrentFolder();
    });
}

void TOpenDir::DriveComboBox1Change(int index)
{
    guarded([this, index] {
        // Leads to the folder last shown on that drive, if it still exists, and not necessarily to
        // its root.
        m_folders.setCurrentFolder(m_drives.folderToOpen(index));
        showCurrentFolder();
    });
}

void TOpenDir::rereadVolumes()
{
    m_drives.setVolumes(picker::DriveList::mountedVolumes());
    // Clearing and filling change the selector's current index; nothing should hear of that before
    // showCurrentFolder sets the right one.
    const QSignalBlocker blocker(m_driveComboBox);
    m_driveComboBox->clear();
    for (const picker::Volume &volume : m_drives.volumes()) {
        m_driveComboBox->addItem(picker::driveIcon(volume, style()), volumeText(volume));
        m_driveComboBox->setItemData(m_driveComboBox->count() - 1, volumeText(volume), Qt::ToolTipRole);
    }
    // The drop-down may be wider than the selector, so no mount point is cut there.
    m_driveComboBox->view()->setMinimumWidth(m_driveComboBox->view()->sizeHintForColumn(0)
                                             + m_driveComboBox->view()->verticalScrollBar()->sizeHint().width());
}

void TOpenDir::showCurrentFolder()
{
    const QString current = m_folders.currentFolder();
    // Noted on each redraw, so going from /home/ann to another drive and back to a volume mounted
    // at /home leads to /home/ann again.
    m_drives.noteCurrentFolder(current);
    {
        const QSignalBlocker blocker(m_driveComboBox);
        m_driveComboBox->setCurrentIndex(m_drives.volumeOf(current));
        m_driveComboBox->setToolTip(m_driveComboBox->currentText());
    }

    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirIcon);
    // Deletes the old items; the list owns those added below.
    m_directoryListBox->clear();
    for (const picker::FolderEntry &entry : m_folders.entries()) {
        auto *item = new QListWidgetItem(entry.onTheWay ? openIcon : closedIcon, entry.name);
        item->setData(kDepthRole, entry.depth);
        item->setToolTip(entry.path);
        m_directoryListBox->addItem(item);
    }
    // Selects the current folder itself, after its parents and before its sub-folders: for
    // /home/ann the rows are "/", "home" and "ann", and row 2 is selected.
    m_directoryListBox->setCurrentRow(m_folders.currentRow());
    m_directoryListBox->scrollToItem(m_directoryListBox->currentItem());
}

} // namespace quenlo
