/*
 * Turns plain arguments into the records the shell layer takes, and runs them. The routines that
 * act first call a builder, which fills in every flag without touching a file, then hand the
 * record over and reduce the answer to a bool or an int. Path lists are converted to the shell's
 * form in the builders, so callers pass them as "a;b".
 */
#include "myunit.h"

#include "base/paths.h"
#include "pathlist.h"

namespace quenlo {

using namespace shell;

FileOperation copyOperation(WindowHandle Handle, const QString &Src, const QString &Dst, bool RenameOnCollision,
                            bool Confirm)
{
    FileOperation op;
    op.hwnd = Handle;
    op.wFunc = FO_COPY;
    op.pFrom = toShellList(Src);
    op.pTo = toShellList(Dst);
    // Undo is always allowed for a copy, while the two switches work in opposite directions:
    // RenameOnCollision adds its flag when true, Confirm adds the no-confirmation flag when false.
    op.fFlags = FOF_ALLOWUNDO | FOF_FILESONLY;
    if (RenameOnCollision)
        op.fFlags |= FOF_RENAMEONCOLLISION;
    if (!Confirm)
        op.fFlags |= FOF_NOCONFIRMATION;
    op.fAnyOperationsAborted = false;
    op.hNameMappings = nullptr;
    op.lpszProgressTitle = nullptr;
    return op;
}

FileOperation deleteOperation(WindowHandle Handle, const QString &Files, bool ToRecycle, bool Confirm)
{
    FileOperation op;
    op.hwnd = Handle;
    op.wFunc = FO_DELETE;
    op.pFrom = toShellList(Files);
    // A deletion has no destination, which is told apart here from an empty list.
    op.pTo = std::nullopt;
    op.fFlags = 0;
    if (!Confirm)
        op.fFlags |= FOF_NOCONFIRMATION;
    op.fFlags |= FOF_FILESONLY;
    // This flag is what separates the trash from a permanent deletion.
    if (ToRecycle)
        op.fFlags |= FOF_ALLOWUNDO;
    op.fAnyOperationsAborted = false;
    op.hNameMappings = nullptr;
    op.lpszProgressTitle = nullptr;
    return op;
}

ExecuteRequest executeRequest(const QString &FileName, const QString &Params)
{
    ExecuteRequest request;
    request.hwnd = 0;
    request.operation = std::nullopt;
    request.file = FileName;
    // An empty text goes as an empty string, never as null.
    request.parameters = Params.isNull() ? QStringLiteral("") : Params;
    // The working directory is derived from FileName, not taken from the running program.
    request.directory = nativepath::directoryWithDelimiter(FileName);
    request.showCommand = SW_SHOWNORMAL;
    return request;
}

bool CopyFiles(WindowHandle Handle, const QString &Src, const QString &Dst, bool RenameOnCollision, bool Confirm)
{
    FileOperation op = copyOperation(Handle, Src, Dst, RenameOnCollision, Confirm);
    return SHFileOperation(op) == 0;
}

bool CopyFilesBelow(WindowHandle Handle, const QString &Root, const QString &Src, const QString &Dst,
                    bool RenameOnCollision, bool Confirm)
{
    FileOperation op = copyOperation(Handle, Src, Dst, RenameOnCollision, Confirm);
    // The confinement is the one difference from CopyFiles(); the flags and path lists come from
    // the same builder.
    op.confinedTo = Root;
    return SHFileOperation(op) == 0;
}

bool DeleteFiles(WindowHandle Handle, const QString &Files, bool ToRecycle, bool Confirm)
{
    FileOperation op = deleteOperation(Handle, Files, ToRecycle, Confirm);
    return SHFileOperation(op) == 0;
}

int ExecuteFile(const QString &FileName, const QString &Params)
{
    return int(ShellExecute(executeRequest(FileName, Params)));
}

} // namespace quenlo
