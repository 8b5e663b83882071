// The platform's texts follow the locale: Russian under a Russian locale, English under any
// other; the wizard's own texts are Russian under both. Run once under each locale.
#include "app/startup.h"
#include "app/translations.h"
#include "base/error.h"
#include "ui/messagebox.h"
#include "progress/sizetext.h"
#include "progress/progress.h"
#include "progress/window/progresswindow.h"
#include "testsupport.h"
#include "wizard/filedialoglook.h"
#include "wizard/tform1.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cerrno>

using namespace quenlo;
using namespace quenlo::testing;

namespace {

// Asks the system locale directly instead of relying on what installTranslations() reported, so
// the expected texts are chosen independently of the code being tested.
bool russian()
{
    return QLocale::system().language() == QLocale::Russian;
}

// The Russian text under a Russian locale, the English one otherwise.
QString expect(const char *english, const char *russianText)
{
    // The literals are UTF-8 bytes; read as Latin-1, the Russian ones would come out garbled.
    return russian() ? QString::fromUtf8(russianText) : QString::fromUtf8(english);
}

} // namespace

class TestAppTranslations : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot first, so the others find the translations already installed; if it
    // fails, they are not run at all.
    void initTestCase();
    void localeComesFromEnvironment();
    void messageBoxCaptionsAndButtons();
    void fileAndShellErrors();
    void progressWindow();
    void qtsOwnTexts();
    void fileDialogColumnsInTheLocale();
    void wizardTextsUnchanged();
};

void TestAppTranslations::initTestCase()
{
    // The result is true only when the Russian texts are in use: true under ru_RU, false under
    // en_US.
    QCOMPARE(installTranslations(), russian());
    // A second call loads nothing twice.
    QCOMPARE(installTranslations(), russian());
}

void TestAppTranslations::localeComesFromEnvironment()
{
    // CTest sets LANG; the locale need not be installed on the machine.
    const QByteArray lang = qgetenv("LANG");
    // An empty LANG would also fail startsWith("ru") and so pass for an English run.
    QVERIFY2(!lang.isEmpty(), "LANG is not set");
    QCOMPARE(russian(), lang.startsWith("ru"));
    // QLocale() is the default locale, the one the progress figures below are formatted with. The
    // second run needs a locale that writes a decimal point: en_US passes, while de_DE with its
    // comma would not.
    QCOMPARE(QLocale().decimalPoint(), russian() ? QStringLiteral(",") : QStringLiteral("."));
}

void TestAppTranslations::messageBoxCaptionsAndButtons()
{
    QString caption;
    QStringList buttons;
    // The handler is registered before the box opens, because the comparisons after MessageDlg
    // rely on it having run by then. It copies the texts out while the box still exists.
    whenModalShown<QDialog>([&](QDialog *box) {
        caption = box->windowTitle();
        for (auto *b : box->findChildren<QPushButton *>())
            buttons << b->text();
        box->close();
    });
    MessageDlg(QStringLiteral("Текст"), MsgKind::Warning, MsgButtons::YesNoCancel);
    QCOMPARE(caption, expect("Warning", "Предупреждение"));
    // Compared in the order findChildren returns the buttons, so a changed order fails as well as
    // a changed text. The & of a keyboard shortcut counts as part of the text.
    QCOMPARE(buttons, (QStringList{expect("&Yes", "&Да"), expect("&No", "&Нет"), expect("Cancel", "Отмена")}));

    whenModalShown<QDialog>([&](QDialog *box) {
        caption = box->windowTitle();
        // The list still holds the three buttons of the first box; without this the comparison
        // below would see four.
        buttons.clear();
        for (auto *b : box->findChildren<QPushButton *>())
            buttons << b->text();
        box->close();
    });
    ShowErrorDisplay(QStringLiteral("x"));
    // Neither text goes through expect(): the caption is the program's name, and OK is written
    // alike in both languages.
    QCOMPARE(caption, QStringLiteral("Quenlo"));
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
}

void TestAppTranslations::fileAndShellErrors()
{
    QCOMPARE(ioErrorText(EACCES, QString()), expect("File access denied", "Нет доступа к файлу"));
    // EIO is 5, and that number appears in the text, unlike EACCES above, which has wording of its
    // own.
    QCOMPARE(ioErrorText(EIO, QString()), expect("I/O error 5", "Ошибка ввода-вывода 5"));
    const QString open = cannotOpenText(QStringLiteral("/d/list"), ENOENT);
    QVERIFY2(open.startsWith(expect("Cannot open file \"/d/list\". ", "Не удаётся открыть файл \"/d/list\". ")),
             qPrintable(open));
}

void TestAppTranslations::progressWindow()
{
    Progress progress;
    progress.setTotals(100'000'000, 10);
    ProgressWindow copy(OperationKind::Copy, progress, nullptr);
    // The elapsed milliseconds are passed in, so the estimate can be checked without waiting. At 0
    // nothing has been copied and no speed can be worked out.
    copy.refresh(0);
    QCOMPARE(copy.findChild<QLabel *>("estimate")->text(), QString()); // nothing to say yet
    progress.addBytes(50'000'000);
    // 50,000,000 bytes in 5000 ms make 10.0 MB/s, and the 50,000,000 still to go take another 5 s
    // at that speed.
    copy.refresh(5000);
    QCOMPARE(copy.windowTitle(), expect("Copying", "Копирование"));
    QCOMPARE(copy.findChild<QPushButton *>("Cancel")->text(), expect("Cancel", "Отмена"));
    // A megabyte here is 1,000,000 bytes, so half the total reads 50.0; with 1,048,576 it would
    // read 47.7. The default locale turns that into "50,0" in Russian.
    const QString half = QLocale().toString(50.0, 'f', 1), whole = QLocale().toString(100.0, 'f', 1);
    QCOMPARE(copy.findChild<QLabel *>("amount")->text(),
             russian() ? QStringLiteral("Скопировано %1 МБ из %2 МБ").arg(half, whole)
                       : QStringLiteral("%1 MB of %2 MB copied").arg(half, whole));
    const QString speed = QLocale().toString(10.0, 'f', 1);
    QCOMPARE(copy.findChild<QLabel *>("estimate")->text(), russian()
                                                               ? QStringLiteral("%1 МБ/с, осталось около 5 с").arg(speed)
                                                               : QStringLiteral("%1 MB/s, about 5 s left").arg(speed));

    // The image window's texts are the program's own: Russian under both, units included.
    ProgressWindow image(OperationKind::Image, progress, nullptr);
    // The button is the exception in this window: it follows the locale.
    QCOMPARE(image.findChild<QPushButton *>("Cancel")->text(), expect("Cancel", "Отмена"));
    // The decimal comma stays under an English locale too. No refresh() is called on this window,
    // so the amount must be there from construction on.
    QCOMPARE(image.findChild<QLabel *>("amount")->text(), QStringLiteral("Записано 50,0 МБ из 100,0 МБ"));
}

void TestAppTranslations::qtsOwnTexts()
{
    // Qt's translation reaches its own dialogs: button boxes, file dialogs.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), expect("Cancel", "Отмена"));
    QFileDialog dialog;
    // A native dialog would bring the desktop's own labels, which Qt's translation does not reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(dialog.labelText(QFileDialog::FileType), expect("Files of type:", "Типы файлов:"));
}

// What Qt's translation leaves in English is Russian too, and the columns fit their texts.
void TestAppTranslations::fileDialogColumnsInTheLocale()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Games")));
    writeBytes(folder.filePath("setup.exe"), QByteArray(1500, 'x'));
    QFileDialog dialog;
    // The model and the "treeView" looked up below belong to Qt's own dialog; a native one has
    // neither.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    filedialoglook::speakTheLocale(&dialog);
    auto *model = dialog.findChild<QFileSystemModel *>();
    QVERIFY(model);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(folder.path());
    dialog.show();
    // wait() notices only signals that arrive while it runs. If the folder was loaded before that,
    // wait() gives up after five seconds and the spy's record still lets the test go on.
    QVERIFY(loaded.wait(5000) || !loaded.isEmpty());
    const QModelIndex games = model->index(folder.filePath(QStringLiteral("Games")));
    const QModelIndex setup = model->index(folder.filePath("setup.exe"));
    // Elsewhere Qt's own English stays ("Folder", or "File Folder" as Explorer says it).
    const QString english = QFileIconProvider().type(QFileInfo(folder.filePath(QStringLiteral("Games"))));
    // Column 2 is the type and column 1 the size. The comparison is retried because the model
    // gathers file details in another thread.
    QTRY_COMPARE(model->data(games.siblingAtColumn(2)).toString(), russian() ? QStringLiteral("Папка") : english);
    if (russian()) {
        // Sizes are shown in whole units: 1500 bytes give 2 КБ. Under Russian the text comes from
        // shownSize() and the column has its own delegate, so the model's own text is not the one
        // to compare.
        QCOMPARE(filedialoglook::shownSize(setup.siblingAtColumn(1)), QStringLiteral("2 КБ"));
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view->itemDelegateForColumn(1));
    }
    filedialoglook::fitColumns(&dialog);
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    const QFontMetrics metrics(view->font());
    for (int column : {1, 2}) {
        const QModelIndex row = setup.siblingAtColumn(column);
        const QString text = column == 1 && russian() ? filedialoglook::shownSize(row) : row.data().toString();
        // The width must exceed the bare text, as a column of exactly that width leaves no room
        // for the cell's margins.
        QVERIFY2(
            view->header()->sectionSize(column) > metrics.horizontalAdvance(text),
            qPrintable(QString("%1: %2 px for \"%3\"").arg(column).arg(view->header()->sectionSize(column)).arg(text)));
    }
}

void TestAppTranslations::wizardTextsUnchanged()
{
    MessageBoxes::setHeadless(true); // no "list" beside the test
    TForm1 form;
    // The setting is static and would outlast this slot, so it is switched off as soon as the form
    // is built.
    MessageBoxes::setHeadless(false);
    QCOMPARE(form.Next->text(), QStringLiteral("Далее"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Quenlo v1.1"));
    QVERIFY(TForm1::welcomeText().startsWith(QStringLiteral("Добро пожаловать")));
}

// Widgets need a QApplication, which this macro creates before any slot runs.
QTEST_MAIN(TestAppTranslations)
#include "tst_app_translations.moc"
