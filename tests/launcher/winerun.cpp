/*
 * Drives wine and its X windows from outside, through command-line tools. Console calls go through
 * run(), which waits for wine to end and returns its output and exit code, while a Window keeps
 * wine running in the background and reaches it with xdotool. A Window has no X id until shown()
 * has found one, so shown() must succeed before keys, title, geometry, resize or grab are used.
 * The waiting functions poll every 200 ms and answer false at their deadline.
 */
#include "winerun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QScreen>
#include <QThread>
#include <QTest>

namespace quenlo::testing::wine {

QString launcherExe()
{
    return QStringLiteral(QUENLO_LAUNCHER_EXE);
}
QString markerExe()
{
    return QStringLiteral(QUENLO_LAUNCHER_HELPERS "/marker.exe");
}

QString helper(const QString &name)
{
    return QStringLiteral(QUENLO_LAUNCHER_HELPERS "/") + name;
}

// QVERIFY here returns from this helper alone, so the calling test runs on after a failed copy.
// With nullopt, a Files.txt already in the folder stays.
void makeDisc(const QString &folder, const std::optional<QByteArray> &filesTxt)
{
    QDir().mkpath(folder);
    // QFile::copy refuses to overwrite, so a second call for the same folder needs the old copy
    // gone.
    QFile::remove(folder + "/Autorun.exe");
    QVERIFY(QFile::copy(launcherExe(), folder + "/Autorun.exe"));
    if (filesTxt) {
        QFile file(folder + "/Files.txt");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(*filesTxt), filesTxt->size());
    }
}

Outcome run(const QString &exe, const QStringList &args, int seconds)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start("timeout", QStringList{"-k", "5", QString::number(seconds), "wine", exe} + args);
    Outcome outcome;
    // Leaves the defaults, finished false and exitCode -1.
    if (!process.waitForStarted(10000))
        return outcome;
    // Longer than timeout's own limit: for 60 seconds wine gets TERM at 60 and KILL at 65, and
    // this wait ends at 70.
    process.waitForFinished((seconds + 10) * 1000);
    outcome.out = process.readAllStandardOutput();
    // timeout(1) answers 124 when it had to stop wine.
    outcome.finished = process.exitStatus() == QProcess::NormalExit && process.exitCode() != 124;
    outcome.exitCode = process.exitCode();
    return outcome;
}

Outcome list(const QString &disc)
{
    return run(disc + "/Autorun.exe", {"--list"});
}

Outcome entries(const QString &disc)
{
    return run(disc + "/Autorun.exe", {"--entries"});
}

QString windowsPath(const QString &native)
{
    // Needs an absolute path: /tmp/disc becomes Z:\tmp\disc.
    return QStringLiteral("Z:") + QString(native).replace(u'/', u'\\');
}

bool makeShortcut(const QString &lnk, const QString &target)
{
    QDir().mkpath(QFileInfo(lnk).path());
    const Outcome made = run(helper("mklnk.exe"), {windowsPath(lnk), target});
    return made.finished && made.exitCode == 0 && QFileInfo::exists(lnk);
}

namespace {

// A failed call and a search without a match both give an empty result.
QByteArray xdotool(const QStringList &args)
{
    QProcess process;
    process.start("xdotool", args);
    process.waitForFinished(15000);
    return process.readAllStandardOutput().trimmed();
}

} // namespace

Window::Window(const QString &disc)
{
    start(disc + "/Autorun.exe");
}

std::unique_ptr<Window> Window::withLoaderLog(const QString &disc, const QString &logFile)
{
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<Window> window(new Window);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINEDEBUG", "+loaddll");
    window->m_process.setProcessEnvironment(environment);
    // The loader's trace goes to stderr, so it is sent to the file here instead of being forwarded
    // as in start().
    window->m_process.setStandardErrorFile(logFile);
    window->m_process.start("timeout", {"-k", "5", "120", "wine", disc + "/Autorun.exe"});
    return window;
}

std::unique_ptr<Window> Window::ofExe(const QString &windowsPath)
{
    std::unique_ptr<Window> window(new Window);
    window->start(windowsPath);
    return window;
}

void Window::start(const QString &exe)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start("timeout", {"-k", "5", "120", "wine", exe});
}

QString Window::title() const
{
    return QString::fromUtf8(xdotool({"getwindowname", m_window}));
}

QRect Window::geometry() const
{
    QMap<QByteArray, int> g;
    // Parses lines such as WIDTH=640; a key that is missing reads as 0.
    for (const QByteArray &line : xdotool({"getwindowgeometry", "--shell", m_window}).split('\n'))
        if (const qsizetype eq = line.indexOf('='); eq > 0)
            g[line.left(eq)] = line.mid(eq + 1).toInt();
    return QRect(g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]);
}

void Window::resize(int width, int height)
{
    xdotool({"windowsize", m_window, QString::number(width), QString::number(height)});
    QThread::msleep(1000);
}

Window::~Window()
{
    // Ends everything in the prefix, including programs the launcher started, so two Windows
    // cannot be in use at once.
    QProcess::execute("wineserver", {"-k"});
    m_process.waitForFinished(10000);
}

bool Window::shown(int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        // wine names an X window's class after the executable.
        const QByteArray ids = xdotool({"search", "--onlyvisible", "--class", "autorun.exe"});
        if (!ids.isEmpty()) {
            m_window = QString::fromLatin1(ids.split('\n').first());
            QThread::msleep(500); // let the first paint finish
            return true;
        }
        QThread::msleep(200);
    }
    return false;
}

void Window::keys(const QStringList &keys)
{
    for (const QString &key : keys) {
        // The key goes to whatever has the focus, hence the focusing before each one.
        xdotool({"windowfocus", "--sync", m_window});
        xdotool({"key", key});
        QThread::msleep(300);
    }
}

bool Window::exited(int seconds)
{
    // A launcher stopped by timeout exits with 124 and so gives false.
    return m_process.waitForFinished(seconds * 1000) && m_process.exitCode() == 0;
}

bool Window::windows(int count, int seconds) const
{
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        const QByteArray ids = xdotool({"search", "--onlyvisible", "--class", "autorun.exe"});
        // Splitting empty output still yields one element, so without the first check no window
        // would count as one.
        if (!ids.isEmpty() && ids.split('\n').size() == count)
            return true;
        QThread::msleep(200);
    }
    return false;
}

void Window::screenshot(const QString &png) const
{
    // For a look by eye only; ImageMagick may be missing where the tests run.
    QProcess::execute("sh", {"-c", "command -v import >/dev/null && import -window root \"$0\" || true", png});
}

QImage Window::grab() const
{
    const QRect g = geometry();
    QScreen *screen = QGuiApplication::primaryScreen();
    // Window 0 is the whole screen, cropped to the rectangle, so anything covering the window is
    // in the picture.
    return screen ? screen->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage() : QImage();
}

bool waitForWindow(const QString &cls, const QString &title, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        const QByteArray ids = xdotool({"search", "--onlyvisible", "--class", cls});
        for (const QByteArray &id : ids.split('\n'))
            if (!id.isEmpty()
                && (title.isEmpty() || QString::fromUtf8(xdotool({"getwindowname", QString::fromLatin1(id)})) == title))
                return true;
        QThread::msleep(200);
    }
    return false;
}

bool waitForFile(const QString &path, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        // Existence is enough; the file may still be being written.
        if (QFileInfo::exists(path))
            return true;
        QThread::msleep(200);
    }
    return false;
}

} // namespace quenlo::testing::wine
