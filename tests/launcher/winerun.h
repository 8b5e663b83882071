#pragma once

// Running the real Autorun.exe under wine for the launcher's tests. The prefix, display and
// language come from CTest's environment (one prefix per build folder, LANG=C.UTF-8).

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace quenlo::testing::wine {

struct Outcome {
    bool finished = false; // false: it hung and was killed
    int exitCode = -1;
    QByteArray out;
};

QString launcherExe();
QString markerExe();
QString helper(const QString &name); // mklnk.exe, markerdll.dll, ...

// A disc folder with Autorun.exe and, unless nullopt, the given Files.txt.
void makeDisc(const QString &folder, const std::optional<QByteArray> &filesTxt);
// Every wine call ends within its time, since wine without a display hangs instead of failing.
Outcome run(const QString &exe, const QStringList &args, int seconds = 60);
Outcome list(const QString &disc);
// Autorun.exe --entries: what the launcher's path rule makes of each record's path entry.
Outcome entries(const QString &disc);
// A real shortcut, written by IShellLinkW; `target` is a Windows path.
bool makeShortcut(const QString &lnk, const QString &target);
// The Windows path of a native one, on wine's drive Z:.
QString windowsPath(const QString &native);

// The launcher's window, started in the background.
class Window {
public:
    explicit Window(const QString &disc);
    // With the loader's log (WINEDEBUG=+loaddll) written to `logFile`.
    static std::unique_ptr<Window> withLoaderLog(const QString &disc, const QString &logFile);
    // Started as wine names it, such as "q:\\Autorun.exe" on a drive of the prefix.
    static std::unique_ptr<Window> ofExe(const QString &windowsPath);
    ~Window();                          // ends the prefix's processes, so no test leaves one behind
    bool shown(int seconds = 30);       // its X window is mapped
    void keys(const QStringList &keys); // typed on the keyboard, the window focused
    bool exited(int seconds = 10);
    // Waits until the program shows this many windows: 2 with a message box, 1 without.
    bool windows(int count, int seconds = 15) const;
    void screenshot(const QString &png) const;
    // What the screen shows of the window now (needs a QGuiApplication on xcb).
    QImage grab() const;
    QString title() const;
    QRect geometry() const; // of its X window, on the screen
    void resize(int width, int height);

private:
    Window() = default;
    void start(const QString &exe);
    QProcess m_process;
    QString m_window;
};

// A visible window of another program of the prefix, by its class (wine: the executable's
// name) and its title (empty: any).
bool waitForWindow(const QString &cls, const QString &title, int seconds);

// Polls, since ShellExecute returns before the program it starts has done anything.
bool waitForFile(const QString &path, int seconds);

} // namespace quenlo::testing::wine
