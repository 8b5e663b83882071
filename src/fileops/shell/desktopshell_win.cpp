#include "desktopshell.h"

#include "base/fd.h"
#include "base/paths.h"
#include "base/winhandles.h"
#include "base/win32errno.h"
#include "destinationcheck_win.h"
#include "messageprompts.h"
#include "openedremoval_win.h"
#include "pathlist.h"
#include "progress/window/operationrunner.h"
#include "progress/progress.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <string_view>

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

// "folder\*": everything in the folder, for the shell.
QString contentsOf(QString folder)
{
    folder.replace(u'/', u'\\');
    while (folder.endsWith(u'\\'))
        folder.chop(1);
    return folder + QStringLiteral("\\*");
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

// A folder copied onto a folder that is already there lands inside it, one level deeper than the
// record names; copying what the folder holds instead puts it at exactly the destination. One
// source and one destination, as Add copies; a folder with nothing in it is there already.
enum class FolderCopy { AsRecorded, Contents, NothingToCopy };

FolderCopy folderOntoFolder(const FileOperation &operation)
{
    const QStringList sources = fromShellList(operation.pFrom);
    const QStringList destinations = fromShellList(operation.pTo.value_or(QString()));
    if (sources.size() != 1 || destinations.size() != 1 || hasWildcard(sources[0]))
        return FolderCopy::AsRecorded;
    const DWORD from = GetFileAttributesW(sources[0].toStdWString().c_str());
    const DWORD to = GetFileAttributesW(destinations[0].toStdWString().c_str());
    if (from == INVALID_FILE_ATTRIBUTES || to == INVALID_FILE_ATTRIBUTES || !(from & FILE_ATTRIBUTE_DIRECTORY)
        || !(to & FILE_ATTRIBUTE_DIRECTORY))
        return FolderCopy::AsRecorded;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(contentsOf(sources[0]).toStdWString().c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return FolderCopy::NothingToCopy;
    bool any = false;
    do {
        const std::wstring_view name(found.cFileName);
        any = name != L"." && name != L"..";
    } while (!any && FindNextFileW(search, &found));
    FindClose(search);
    return any ? FolderCopy::Contents : FolderCopy::NothingToCopy;
}

bool isFolder(const QString &path)
{
    const DWORD attributes = GetFileAttributesW(path.toStdWString().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool folderKey(const QString &path, quenlo::win::FileKey &key)
{
    std::uint32_t error = 0;
    const Fd folder(quenlo::win::openFolderPath(QDir::toNativeSeparators(path).toStdWString(), error));
    return folder.valid() && quenlo::win::keyOf(folder.get(), key);
}

// Whether `destination` or a folder above it is the folder `source`, by what the folders are.
// The shell is meant to refuse such a copy; wine's copies the folder into itself.
bool insideFolder(const QString &source, const QString &destination)
{
    quenlo::win::FileKey from;
    if (!folderKey(source, from))
        return false;
    QString path = QDir::fromNativeSeparators(destination);
    for (;;) {
        quenlo::win::FileKey key;
        if (folderKey(path, key) && key == from)
            return true;
        const QString parent = QFileInfo(path).path();
        if (parent == path || parent.isEmpty())
            return false;
        path = parent;
    }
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
        const QStringList destinations = fromShellList(operation.pTo.value_or(QString()));
        for (const QString &source : fromShellList(operation.pFrom)) {
            if (!isFolder(source))
                continue;
            for (const QString &destination : destinations) {
                if (insideFolder(source, destination)) {
                    const Outcome refused =
                        destinationInsideSource(nativepath::encode(source), nativepath::encode(destination));
                    m_prompts.showError(refused.message);
                    operation.fAnyOperationsAborted = true;
                    return refused.code;
                }
            }
        }
        for (const QString &destination : destinations) {
            const std::string link = win::reparsePointAtOrBelow(nativepath::encode(destination));
            if (!link.empty()) {
                const Outcome refused = linkAtDestination(link);
                m_prompts.showError(refused.message);
                operation.fAnyOperationsAborted = true;
                return refused.code;
            }
        }
    }
    std::wstring from = wideList(operation.pFrom);
    if (operation.wFunc == FO_COPY) {
        switch (folderOntoFolder(operation)) {
        case FolderCopy::AsRecorded:
            break;
        case FolderCopy::Contents:
            // The flags stay those of the record: the wildcard is ours, not the caller's.
            from = wideList(contentsOf(fromShellList(operation.pFrom).constFirst()) + QChar(u'\0'));
            break;
        case FolderCopy::NothingToCopy:
            return 0;
        }
    }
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
