#include "desktopshell.h"

#include "base/paths.h"
#include "base/win32errno.h"
#include "destinationcheck_win.h"
#include "messageprompts.h"
#include "openedremoval_win.h"
#include "pathlist.h"
#include "progress/window/operationrunner.h"
#include "progress/progress.h"

#include <QWidget>

#include <windows.h>
#include <shellapi.h>

namespace quenlo::shell {
namespace {

MessagePrompts &messagePrompts()
{
    static MessagePrompts prompts;
    return prompts;
}

QWidget *ownerWindow(WindowHandle hwnd)
{
    return hwnd ? QWidget::find(WId(hwnd)) : nullptr;
}

// The record's path lists are already in the shell's form, ended by an empty string: the wide
// copy keeps every NUL, and Qt's own terminating NUL follows. The shell wants "\" where the
// file dialog and our joins write "/" (no Windows name holds a "/").
std::wstring wideList(const QString &shellList)
{
    QString list = shellList;
    list.replace(u'/', u'\\');
    return list.toStdWString();
}

bool hasWildcard(const QString &shellList)
{
    return shellList.contains(u'*') || shellList.contains(u'?');
}

// FOF_FILESONLY only matters for wildcard names, which no Windows name holds and no caller
// passes; wine, though, also leaves a copied folder's sub-folders out under it.
FILEOP_FLAGS shellFlags(const FileOperation &operation)
{
    FILEOP_FLAGS flags = operation.fFlags;
    if (!hasWildcard(operation.pFrom) && !hasWildcard(operation.pTo.value_or(QString())))
        flags &= ~FILEOP_FLAGS(FOF_FILESONLY);
    return flags;
}

Outcome removalOutcome(const win::RemovalResult &result)
{
    if (result.cancelled)
        return Outcome::cancelled();
    if (result.error == 0)
        return {};
    if (result.error == ERROR_NOT_A_REPARSE_POINT)
        return Outcome::failure(result::AccessDenied,
                                QStringLiteral("Cannot delete \"%1\": it is a link that this system cannot delete "
                                               "without reaching what it leads to, so it was left as it was.")
                                    .arg(nativepath::decode(result.path)));
    return deleteFailure(result.path, errnoFromWin32(result.error));
}

} // namespace

DesktopShell::DesktopShell()
    : DesktopShell(messagePrompts(), nullptr, nullptr)
{}

DesktopShell::DesktopShell(Prompts &prompts, UrlOpener opener, TrashFunction trash)
    : m_prompts(prompts)
    , m_opener(std::move(opener))
    , m_trash(std::move(trash))
{}

// Copies and path-list deletions are the Windows shell's own, with the record's flags: its
// progress window, its questions, its error messages and its Recycle Bin.
int DesktopShell::fileOperation(FileOperation &operation)
{
    if (operation.wFunc != FO_COPY && operation.wFunc != FO_DELETE)
        return result::InvalidFunction;
    if (operation.wFunc == FO_COPY) {
        for (const QString &destination : fromShellList(operation.pTo.value_or(QString()))) {
            const std::string link = win::reparsePointAtOrBelow(nativepath::encode(destination));
            if (!link.empty()) {
                const Outcome refused = linkAtDestination(link);
                m_prompts.showError(refused.message);
                operation.fAnyOperationsAborted = true;
                return refused.code;
            }
        }
    }
    const std::wstring from = wideList(operation.pFrom);
    const std::wstring to = operation.pTo ? wideList(*operation.pTo) : std::wstring();
    SHFILEOPSTRUCTW record{};
    record.hwnd = reinterpret_cast<HWND>(operation.hwnd);
    record.wFunc = operation.wFunc;
    record.pFrom = from.c_str();
    record.pTo = operation.pTo ? to.c_str() : nullptr;
    record.fFlags = shellFlags(operation);
    record.fAnyOperationsAborted = FALSE;
    record.hNameMappings = nullptr;
    record.lpszProgressTitle = nullptr;
    const int code = SHFileOperationW(&record);
    operation.fAnyOperationsAborted = record.fAnyOperationsAborted != FALSE;
    return code;
}

int DesktopShell::copy(FileOperation &operation)
{
    return fileOperation(operation);
}

int DesktopShell::remove(FileOperation &operation)
{
    return fileOperation(operation);
}

// Not the shell's deletion: the shell goes by path and may follow a reparse point met inside,
// so the folder the caller holds open is deleted through its handles (openedremoval_win.h).
int DesktopShell::deleteOpenedFolder(const OpenedFolderDelete &request)
{
    Outcome outcome;
    if (request.error != 0) {
        outcome = deleteFailure(request.path, request.error);
    } else {
        Progress progress;
        const win::RemovalHooks hooks{[&] { return progress.cancelRequested(); },
                                      [&](const std::string &path) { progress.startItem(path); },
                                      [&] { progress.finishItem(); }};
        runWithProgress(OperationKind::Delete, progress, ownerWindow(request.hwnd), [&] {
            outcome = removalOutcome(
                win::removeOpenedFolder(request.parentFd, request.folderFd, request.name, request.path, hooks));
        });
    }
    if (!outcome.message.isEmpty())
        m_prompts.showError(outcome.message);
    return outcome.code;
}

qintptr DesktopShell::execute(const ExecuteRequest &request)
{
    const std::wstring operation = request.operation ? request.operation->toStdWString() : std::wstring();
    const std::wstring file = request.file.toStdWString();
    const std::wstring parameters = request.parameters.toStdWString();
    const std::wstring directory = request.directory.toStdWString();
    const HINSTANCE result =
        ShellExecuteW(reinterpret_cast<HWND>(request.hwnd), request.operation ? operation.c_str() : nullptr,
                      file.c_str(), parameters.c_str(), directory.c_str(), request.showCommand);
    return reinterpret_cast<qintptr>(result);
}

} // namespace quenlo::shell
