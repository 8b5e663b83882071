/*
 * Carries out file operation records with the CopyEngine and DeleteEngine classes, and opens files
 * through a replaceable opener. Each operation turns its record into a request, runs the engine
 * under a progress window, shows the outcome's message if it has one, and then returns the
 * outcome's code. The prompts, opener and trash function are set at construction and shared by all
 * operations.
 */
#include "desktopshell.h"

#include "copyengine.h"
#include "messageprompts.h"
#include "nativefs.h"
#include "progress/window/operationrunner.h"
#include "pathlist.h"
#include "progress/progress.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QWidget>

namespace quenlo::shell {
namespace {

MessagePrompts &messagePrompts()
{
    // DesktopShell keeps only a reference to its prompts, so the default ones need static lifetime
    // to outlive every shell that uses them.
    static MessagePrompts prompts;
    return prompts;
}

std::vector<std::string> nativePaths(const QString &shellList)
{
    std::vector<std::string> paths;
    for (const QString &path : fromShellList(shellList))
        paths.push_back(fs::toNative(path));
    return paths;
}

QWidget *ownerWindow(WindowHandle hwnd)
{
    // A handle that belongs to no widget of this program also yields null, and the progress window
    // then has no owner.
    return hwnd ? QWidget::find(WId(hwnd)) : nullptr;
}

} // namespace

DesktopShell::DesktopShell()
    : DesktopShell(messagePrompts(), [](const QUrl &url) { return QDesktopServices::openUrl(url); })
{}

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
        // Any other function code is refused before the record is touched, so
        // fAnyOperationsAborted keeps the value the caller gave it.
        return result::InvalidFunction;
    }
}

int DesktopShell::copy(FileOperation &operation)
{
    CopyRequest request;
    request.sources = nativePaths(operation.pFrom);
    // pTo is optional; a record without it is read as an empty list.
    request.destinations = nativePaths(operation.pTo.value_or(QString()));
    request.multipleDestinations = operation.fFlags & FOF_MULTIDESTFILES;
    request.renameOnCollision = operation.fFlags & FOF_RENAMEONCOLLISION;
    request.confirm = !(operation.fFlags & FOF_NOCONFIRMATION);

    Progress progress;
    CopyEngine engine(m_prompts, progress);
    Outcome outcome;
    // The engine's result comes back through the captured `outcome`, so it may be read only once
    // runWithProgress has returned.
    runWithProgress(OperationKind::Copy, progress, ownerWindow(operation.hwnd), [&] { outcome = engine.run(request); });
    if (!outcome.message.isEmpty())
        m_prompts.showError(outcome.message);
    operation.fAnyOperationsAborted = outcome.aborted;
    return outcome.code;
}

int DesktopShell::remove(FileOperation &operation)
{
    DeleteRequest request;
    request.paths = nativePaths(operation.pFrom);
    request.toTrash = operation.fFlags & FOF_ALLOWUNDO;
    // The flag is a negative: a record without FOF_NOCONFIRMATION asks first.
    request.confirm = !(operation.fFlags & FOF_NOCONFIRMATION);

    Progress progress;
    DeleteEngine engine(m_prompts, progress, m_trash);
    Outcome outcome;
    runWithProgress(OperationKind::Delete, progress, ownerWindow(operation.hwnd), [&] { outcome = engine.run(request); });
    if (!outcome.message.isEmpty())
        m_prompts.showError(outcome.message);
    operation.fAnyOperationsAborted = outcome.aborted;
    return outcome.code;
}

int DesktopShell::deleteOpenedFolder(const OpenedFolderDelete &request)
{
    Outcome outcome;
    // An error already recorded in the request becomes the outcome directly: no engine runs and
    // neither descriptor is used.
    if (request.error != 0) {
        outcome = deleteFailure(request.path, request.error);
    } else {
        Progress progress;
        DeleteEngine engine(m_prompts, progress, m_trash);
        runWithProgress(OperationKind::Delete, progress, ownerWindow(request.hwnd), [&] {
            outcome = engine.removeOpenedFolder(request.parentFd, request.folderFd, request.name, request.path);
        });
    }
    if (!outcome.message.isEmpty())
        m_prompts.showError(outcome.message);
    return outcome.code;
}

qintptr DesktopShell::execute(const ExecuteRequest &request)
{
    const QFileInfo target(request.file);
    // exists() looks through links, so a link whose target is gone also gives kNotFound.
    if (request.file.isEmpty() || !target.exists())
        return kNotFound;
    // The desktop opens documents and folders alike; nothing goes through a command line.
    return m_opener(QUrl::fromLocalFile(target.absoluteFilePath())) ? kOpened : kNoAssociation;
}

} // namespace quenlo::shell
