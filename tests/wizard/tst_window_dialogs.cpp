// The two file-open dialogs as the user sees them: filters, letter case, typed names, memory.
#include "testsupport.h"
#include "wizard/filedialogs.h"
#include "wizard/page3programs.h"
#include "wizard/page4options.h"
#include "wizardfixture.h"

#include <QComboBox>
#include <QAbstractItemView>
#include <QCompleter>
#include <QHeaderView>
#include <QTreeView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QDir>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// The file names the dialog lists in its current folder, once the folder has been read.
QStringList listedFiles(QFileDialog *dialog)
{
    // The names come from the dialog's own model, not from the disk, so they show what the
    // dialog's filter lets through.
    auto *model = dialog->findChild<QFileSystemModel *>();
    const QModelIndex folder = model->index(dialog->directory().absolutePath());
    QStringList names;
    // QFileSystemModel reads a folder in the background, so rows arrive only while events are
    // processed, which qWaitFor does between its tries. A folder that still has no rows after 3
    // seconds yields an empty list.
    const bool read = QTest::qWaitFor(
        [&] {
            if (model->canFetchMore(folder))
                model->fetchMore(folder);
            return model->rowCount(folder) > 0;
        },
        3000);
    if (!read)
        return {};
    // A new filter is applied a moment later, sooner or later by the platform: the list counts
    // once it has stayed the same for a while.
    const auto files = [&] {
        QStringList found;
        // Folders are rows of the model too and pass the name filters, so they are left out here.
        for (int row = 0; row < model->rowCount(folder); ++row) {
            const QModelIndex entry = model->index(row, 0, folder);
            if (!model->isDir(entry))
                found << model->fileName(entry);
        }
        // QString order compares case: "Tool.Exe" comes before "chess.exe". Expected lists must be
        // written in that order.
        found.sort();
        return found;
    };
    names = files();
    // Four polls in a row, 50 ms apart, must find the same names. A change sets still to -1, which
    // the loop step makes 0, so the count starts anew. The limit of 60 rounds ends the wait after
    // about 3 seconds even if the list never settles.
    for (int still = 0, rounds = 0; still < 4 && rounds < 60; ++still, ++rounds) {
        QTest::qWait(50);
        if (const QStringList now = files(); now != names) {
            names = now;
            still = -1;
        }
    }
    return names;
}

// Must run while the dialog is open. It finds the name field by the object name Qt's own widget
// dialog gives it, replaces the whole text and presses Return, which ends the dialog if the name
// is accepted.
void typeAndAccept(QFileDialog *dialog, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// execute() blocks until its dialog closes, so each test first hands whenModalShown a callback
// that works the dialog and must also close it. The callbacks only collect values into locals; the
// checks follow after execute(), because a failing QCOMPARE inside a lambda would leave only the
// lambda. Where a test needs just a remembered name, setNextAnswer supplies the answer to one
// execute() instead.
class TestWindowDialogs : public QObject {
    Q_OBJECT
private slots:
    void programDialogFiltersIgnoreCaseAndRemember();
    void iconDialogPreviewsAndKeepsChoice();
    void rememberedNameIsSelected_data();
    void rememberedNameIsSelected();
    void completerGoesWithTheDialog();
    void dateColumnNotCut();
};

void TestWindowDialogs::programDialogFiltersIgnoreCaseAndRemember()
{
    WizardFixture f;
    f.open();
    // Three programs, two archives and one other file, in mixed letter case, so that a filter that
    // minds the case would lose some of them.
    for (const char *name : {"EDITOR.EXE", "chess.exe", "Tool.Exe", "readme.txt", "pack.RAR", "pack.zip"})
        writeBytes(f.scratch(name), "x");
    ProgramDialog *dialog = f.form().page3->OpenDialog1;

    // A typed name is taken though no such file exists.
    QStringList filters;
    whenModalShown<QFileDialog>([&](QFileDialog *d) {
        filters = d->nameFilters();
        typeAndAccept(d, f.scratch("new.exe"));
    });
    QCOMPARE(dialog->execute(), std::optional<QString>(f.scratch("new.exe")));
    QCOMPARE(filters, (QStringList{"Исполняющие файлы (*.exe)", "Архивы (*.rar; *.zip)", "Все файлы (*.*)"}));

    QStringList executables, archives, all;
    QString folder;
    // The second opening should start in the folder of the name accepted in the first one. It then
    // goes from the program filter to the archive filter and accepts a bare name, which must come
    // back as a full path.
    whenModalShown<QFileDialog>([&](QFileDialog *d) {
        folder = d->directory().absolutePath();
        executables = listedFiles(d);
        d->selectNameFilter(filters[1]);
        // selectNameFilter does not emit filterSelected, while a user's pick in the box does, so
        // the signal is sent by hand.
        emit d->filterSelected(filters[1]);
        archives = listedFiles(d);
        typeAndAccept(d, "pack.RAR");
    });
    QCOMPARE(dialog->execute(), std::optional<QString>(f.scratch("pack.RAR")));
    QCOMPARE(folder, QFileInfo(f.scratch("x")).absolutePath());
    QCOMPARE(executables, (QStringList{"EDITOR.EXE", "Tool.Exe", "chess.exe"}));
    QCOMPARE(archives, (QStringList{"pack.RAR", "pack.zip"}));

    // The last filter comes back, and "*.*" lists every file.
    QString selectedFilter;
    whenModalShown<QFileDialog>([&](QFileDialog *d) {
        selectedFilter = d->selectedNameFilter();
        d->selectNameFilter(filters[2]);
        emit d->filterSelected(filters[2]);
        all = listedFiles(d);
        d->reject();
    });
    QCOMPARE(dialog->execute(), std::nullopt);
    QCOMPARE(selectedFilter, filters[1]);
    // The six files made above; new.exe was accepted as a name but never created.
    QCOMPARE(all.size(), 6);
    // A cancelled dialog leaves the earlier choice alone.
    QCOMPARE(dialog->fileName(), f.scratch("pack.RAR"));
}

void TestWindowDialogs::iconDialogPreviewsAndKeepsChoice()
{
    WizardFixture f;
    f.open();
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    // Saving fails if Qt has no writer for the ICO format, and the test then stops here rather
    // than at the preview.
    QVERIFY(image.save(f.scratch("disc.ico"), "ICO"));
    IconDialog *dialog = f.form().page4->OpenIco;

    QStringList filters;
    bool previewShown = false;
    whenModalShown<QFileDialog>([&](QFileDialog *d) {
        filters = d->nameFilters();
        d->setDirectory(f.scratch(""));
        d->selectFile(f.scratch("disc.ico"));
        // Sent by hand, so that the preview does not depend on when the list gets round to
        // selecting the file.
        emit d->currentChanged(f.scratch("disc.ico"));
        auto *preview = d->findChild<QLabel *>("preview");
        // Read while the dialog is open: a label inside a closed dialog is not visible.
        previewShown = preview && preview->isVisible() && !preview->pixmap().isNull();
        typeAndAccept(d, f.scratch("disc.ico"));
    });
    QCOMPARE(dialog->execute(), std::optional<QString>(f.scratch("disc.ico")));
    QCOMPARE(filters, QStringList{"Icons (*.ico)"});
    QVERIFY(previewShown);

    // Cancelled: the choice stays, and the next opening starts from it.
    QString startedAt;
    whenModalShown<QFileDialog>([&](QFileDialog *d) {
        startedAt = d->directory().absolutePath();
        d->reject();
    });
    QCOMPARE(dialog->execute(), std::nullopt);
    QCOMPARE(dialog->fileName(), f.scratch("disc.ico"));
    // QFileInfo only splits the path here, so "x" need not exist.
    QCOMPARE(startedAt, QFileInfo(f.scratch("x")).absolutePath());
}

void TestWindowDialogs::rememberedNameIsSelected_data()
{
    QTest::addColumn<bool>("icon");
    QTest::newRow("OpenDialog1") << false;
    QTest::newRow("OpenIco") << true;
}

// Typing a new path at once replaces the name the dialog remembered.
void TestWindowDialogs::rememberedNameIsSelected()
{
    QFETCH(bool, icon);
    WizardFixture f;
    f.open();
    writeBytes(f.scratch("editor.exe"), "x");
    writeBytes(f.scratch("disc.ico"), "x");
    QVERIFY(QDir().mkpath(f.scratch("Games")));
    writeBytes(f.scratch("Games/igra.exe"), "x");
    // The two dialog classes are different types, so one branch is cast to the common base to give
    // the conditional a single type.
    FileOpenDialog *dialog = icon ? static_cast<FileOpenDialog *>(f.form().page4->OpenIco) : f.form().page3->OpenDialog1;
    const QString first = f.scratch(icon ? "disc.ico" : "editor.exe");
    // Gives the dialog a name to remember without showing it.
    FileOpenDialog::setNextAnswer(first);
    QCOMPARE(dialog->execute(), std::optional<QString>(first));

    QString preset, selected;
    bool wasSelected = false;
    whenModalShown<QFileDialog>([&](QFileDialog *d) {
        listedFiles(d); // selecting the remembered file in the list rewrites the field
        auto *edit = d->findChild<QLineEdit *>("fileNameEdit");
        wasSelected = QTest::qWaitFor([&] { return edit->hasSelectedText(); }, 2000);
        preset = edit->text();
        selected = edit->selectedText();
        // Typed keys replace a selection but would otherwise be inserted into the remembered name,
        // giving a wrong path. The icon row types an .exe as well: a typed name need not match the
        // filter.
        QTest::keyClicks(edit, f.scratch("Games/igra.exe"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QCOMPARE(dialog->execute(), std::optional<QString>(f.scratch("Games/igra.exe")));
    QVERIFY(wasSelected);
    QVERIFY(!preset.isEmpty());
    QCOMPARE(selected, preset);
}

// The completer's pop-up is a window of its own: it must not stay on screen once the dialog has
// closed, nor come back when the folder it was completing in has been read.
void TestWindowDialogs::completerGoesWithTheDialog()
{
    WizardFixture f;
    f.open();
    writeBytes(f.scratch("first.exe"), "x");
    // The typed "editor1" fits eleven of these, editor1 and editor10 to editor19, so the completer
    // has something to offer.
    for (int i = 0; i < 20; ++i)
        makeFile(f.scratch(QStringLiteral("Games/editor%1.exe").arg(i)), "x");
    ProgramDialog *dialog = f.form().page3->OpenDialog1;
    FileOpenDialog::setNextAnswer(f.scratch("first.exe"));
    dialog->execute();

    // Becomes null by itself if the view is destroyed, which the wait below tests before using it.
    QPointer<QAbstractItemView> popup;
    bool popupShown = false;
    whenModalShown<QFileDialog>([&](QFileDialog *d) {
        listedFiles(d); // as the user sees it, before typing
        auto *edit = d->findChild<QLineEdit *>("fileNameEdit");
        popup = edit->completer() ? edit->completer()->popup() : nullptr;
        edit->clear();
        QTest::keyClicks(edit, f.scratch("Games/editor1"));
        popupShown = QTest::qWaitFor([&] { return popup && popup->isVisible(); }, 3000);
        // accept() is protected in QFileDialog, so it is called by name. The dialog closes with
        // the pop-up still open, which is the case under test.
        QMetaObject::invokeMethod(d, "accept");
    });
    // No file is called just "editor1", so the text comes back as typed. The fallback makes a
    // cancelled dialog readable in the failure message.
    QCOMPARE(dialog->execute().value_or("cancelled"), f.scratch("Games/editor1"));
    QVERIFY(popupShown);
    QVERIFY(!popup->isVisible());
    // Gives a folder read that finishes late the time to bring the pop-up back.
    QTest::qWait(300);
    QVERIFY(!popup->isVisible());
}

void TestWindowDialogs::dateColumnNotCut()
{
    WizardFixture f;
    f.open();
    writeBytes(f.scratch("editor.exe"), "x");
    FileOpenDialog::setNextAnswer(f.scratch("editor.exe"));
    ProgramDialog *dialog = f.form().page3->OpenDialog1;
    dialog->execute();
    int width = 0, wanted = 0;
    whenModalShown<QFileDialog>([&](QFileDialog *d) {
        // The tree view with its columns is what the Detail mode shows.
        d->setViewMode(QFileDialog::Detail);
        listedFiles(d);
        auto *view = d->findChild<QTreeView *>("treeView");
        // Column 3 of QFileSystemModel is the modification date.
        const QModelIndex entry = view->model()->index(0, 3, view->rootIndex());
        const QString date = entry.data().toString();
        const QString title = view->model()->headerData(3, Qt::Horizontal).toString();
        // The column must hold the wider of the two texts, the date or its heading.
        wanted = std::max(view->fontMetrics().horizontalAdvance(date), view->fontMetrics().horizontalAdvance(title));
        width = view->header()->sectionSize(3);
        d->reject();
    });
    dialog->execute();
    // Both widths start at 0, so a callback that never ran is caught here.
    QVERIFY(wanted > 0);
    QVERIFY2(width > wanted, qPrintable(QStringLiteral("%1 <= %2").arg(width).arg(wanted)));
}

QTEST_MAIN(TestWindowDialogs)
#include "tst_window_dialogs.moc"
