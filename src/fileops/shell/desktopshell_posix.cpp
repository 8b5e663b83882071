/*
 * Carries out shell requests on POSIX systems. A copy or path-list deletion record is turned into
 * an engine request, run under the progress window and followed by the error window if the outcome
 * has a message; the outcome's code is returned and its abort flag written back into the record.
 * Deleting an opened folder takes the same route from descriptors instead of a path list. Opening
 * a file bypasses the engines and goes through the opener given at construction.
 */
#include "desktopshell.h"

#include "copyengine.h"
#include "messageprompts.h"
#include "nativefs.h"
#include "progress/window/operationrunner.h"
#include "pathlist.h"
#include "progress/progress.h"
#include "base/paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace quenlo::shell {
namespace {

MessagePrompts &messagePrompts()
{
    // Built on first use and kept until the program ends, so the reference a default-constructed
    // shell holds stays valid.
    static MessagePrompts prompts;
    return prompts;
}

std::vector<std::string> nativePaths(const QString &shellList)
{
    std::vector<std::string> paths;
    for (const QString &path : fromShellList(shellList))
        paths.push_back(nativepath::encode(path));
    return paths;
}

QWidget *ownerWindow(WindowHandle hwnd)
{
    return hwnd ? QWidget::find(WId(hwnd)) : nullptr;
}

// xdg-open starts whatever it finds and fails later, unseen: a folder with no program for folders
// is answered here. A desktop without xdg-mime is left to Qt.
bool folderOpenerFor(const QUrl &url)
{
    // What is not a local folder passes unchecked, so the query below costs time for folders
    // alone.
    if (!QFileInfo(url.toLocalFile()).isDir())
        return true;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("inode/directory")});
    // Blocks the caller for up to five seconds. A query that cannot start, hangs or crashes counts
    // as "there may be a program", leaving the answer to the opener.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit) {
        query.kill();
        return true;
    }
    // The exit code is not looked at: blank output means no default program, and execute then
    // returns kNoAssociation.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

DesktopShell::DesktopShell()
    : DesktopShell(messagePrompts(),
                   [](const QUrl &url) { return folderOpenerFor(url) && QDesktopServices::openUrl(url); })
{}

// The shell keeps a reference to the prompts, so they must outlive it.
DesktopShell::DesktopShell(Prompts &prompts, UrlOpener opener, TrashFunction trash)
    : m_prompts(prompts)
    , m_opener(std::move(opener))
    , m_trash(std::move(trash))
{}

int DesktopShell::fileOperation(FileOperation &operation)
{
    switch (operation.wFunc) {
    case FO_COPY:
        return copy(operation);
    case FO_DELETE:
        return remove(operation);
    default:
        return result::InvalidFunction;
    }
}

int DesktopShell::copy(FileOperation &operation)
{
    CopyRequest request;
    request.sources = nativePaths(operation.pFrom);
    // A record without a destination list gives an empty list here, which is left to the engine to
    // judge.
    request.destinations = nativePaths(operation.pTo.value_or(QString()));
    request.multipleDestinations = operation.fFlags & FOF_MULTIDESTFILES;
    request.renameOnCollision = operation.fFlags & FOF_RENAMEONCOLLISION;
    request.confirm = !(operation.fFlags & FOF_NOCONFIRMATION);

    Progress progress;
    CopyEngine engine(m_prompts, progress);
    const Outcome outcome =
        runAndReport(OperationKind::Copy, progress, operation.hwnd, [&] { return engine.run(request); });
    operation.fAnyOperationsAborted = outcome.aborted;
    return outcome.code;
}

int DesktopShell::remove(FileOperation &operation)
{
    DeleteRequest request;
    request.paths = nativePaths(operation.pFrom);
    // With FOF_ALLOWUNDO and FOF_NOCONFIRMATION both set, toTrash is true and confirm is false.
    request.toTrash = operation.fFlags & FOF_ALLOWUNDO;
    request.confirm = !(operation.fFlags & FOF_NOCONFIRMATION);

    Progress progress;
    DeleteEngine engine(m_prompts, progress, m_trash);
    const Outcome outcome =
        runAndReport(OperationKind::Delete, progress, operation.hwnd, [&] { return engine.run(request); });
    operation.fAnyOperationsAborted = outcome.aborted;
    return outcome.code;
}

int DesktopShell::deleteOpenedFolder(const OpenedFolderDelete &request)
{
    // A nonzero error means the caller already failed, so it is reported without using the
    // descriptors or opening a progress window.
    if (request.error != 0)
        return reported(deleteFailure(request.path, request.error)).code;
    Progress progress;
    DeleteEngine engine(m_prompts, progress, m_trash);
    return runAndReport(
               OperationKind::Delete, progress, request.hwnd,
               [&] { return engine.removeOpenedFolder(request.parentFd, request.folderFd, request.name, request.path); })
        .code;
}

Outcome DesktopShell::runAndReport(OperationKind kind, Progress &progress, WindowHandle owner,
                                   const std::function<Outcome()> &work)
{
    Outcome outcome;
    // The work fills the local outcome by reference, so it must have finished when this call
    // returns.
    runWithProgress(kind, progress, ownerWindow(owner), [&] { outcome = work(); });
    return reported(std::move(outcome));
}

Outcome DesktopShell::reported(Outcome outcome)
{
    if (!outcome.message.isEmpty())
        m_prompts.showError(outcome.message);
    return outcome;
}

qintptr DesktopShell::execute(const ExecuteRequest &request)
{
    // Relative paths resolve against the current directory, and a symbolic link whose target is
    // gone counts as not found.
    const QFileInfo target(request.file);
    if (request.file.isEmpty() || !target.exists())
        return kNotFound;
    // The desktop opens documents and folders alike; nothing goes through a command line.
    return m_opener(QUrl::fromLocalFile(target.absoluteFilePath())) ? kOpened : kNoAssociation;
}

} // namespace quenlo::shell
