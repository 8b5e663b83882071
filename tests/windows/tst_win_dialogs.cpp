// On Windows the program's file dialog is Explorer's own; the icon's dialog, which shows a
// preview beside the list, stays Qt's. Run on wine's real windows platform, not offscreen.
#include "wizard/filedialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <windows.h>

using namespace quenlo;

namespace {

// The shown top-level window of this process with the system dialog class, or nullptr.
HWND shownSystemDialog()
{
    struct Search {
        DWORD process = GetCurrentProcessId();
        HWND found = nullptr;
    } search;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (owner == s->process && IsWindowVisible(window) && std::wstring_view(name) == L"#32770") {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A QFileDialog stands behind the system's dialog too, but builds its own widgets only when it
// is the dialog shown.
bool qtWidgetsOf(QWidget *modal)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    return dialog && dialog->isVisible() && dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// Calls `step` every 100 ms while a dialog runs, until it returns true or 20 s have passed.
void whileOpen(std::function<bool()> step)
{
    auto *timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, step, started] {
        if (step() || started->elapsed() > 20000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(100);
}

// Types `name` into the dialog's file name field (the first edit control) and presses OK.
bool typeAndAccept(HWND dialog, const QString &name)
{
    HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
    for (HWND child = FindWindowExW(dialog, nullptr, nullptr, nullptr); !edit && child;
         child = FindWindowExW(dialog, child, nullptr, nullptr))
        edit = FindWindowExW(child, nullptr, L"Edit", nullptr);
    if (!edit)
        return false;
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.utf16()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
}

} // namespace

class TestWinDialogs : public QObject {
    Q_OBJECT
private slots:
    void programDialogIsExplorers();
    void iconDialogKeepsItsPreview();
};

void TestWinDialogs::programDialogIsExplorers()
{
    QTemporaryDir dir;
    QWidget window;
    ProgramDialog dialog(&window);
    dialog.startIn(dir.path());
    bool sawQtDialog = false;
    bool typed = false;
    const QString typedName = QDir::toNativeSeparators(dir.filePath("not there.exe"));
    whileOpen([&] {
        sawQtDialog = sawQtDialog || qtWidgetsOf(QApplication::activeModalWidget());
        if (HWND system = shownSystemDialog()) {
            typed = typeAndAccept(system, typedName);
            return true;
        }
        return false;
    });
    const std::optional<QString> chosen = dialog.execute();
    QVERIFY(!sawQtDialog);
    QVERIFY2(typed, "no system file dialog with a name field was shown");
    // A typed name is taken whether or not the file exists.
    QVERIFY(chosen);
    QCOMPARE(QDir::toNativeSeparators(*chosen), typedName);
}

void TestWinDialogs::iconDialogKeepsItsPreview()
{
    QWidget window;
    IconDialog dialog(&window);
    bool preview = false;
    bool sawSystemDialog = false;
    whileOpen([&] {
        sawSystemDialog = sawSystemDialog || shownSystemDialog();
        auto *shown = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!qtWidgetsOf(shown))
            return false;
        preview = shown->findChild<QLabel *>("preview") != nullptr;
        shown->reject();
        return true;
    });
    QVERIFY(!dialog.execute());
    QVERIFY(preview);
    QVERIFY(!sawSystemDialog);
}

int main(int argc, char *argv[])
{
    // The prefix sets the offscreen platform for the other tests; these need wine's windows.
    qputenv("QT_QPA_PLATFORM", "windows");
    QApplication app(argc, argv);
    TestWinDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_win_dialogs.moc"
