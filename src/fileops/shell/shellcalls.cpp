/*
 * Routes the three shell calls to the installed shell, or to a DesktopShell built at first use
 * when none is set; setShell stores just the pointer.
 */
#include "shellcalls.h"

#include "desktopshell.h"

namespace quenlo::shell {
namespace {

Shell *&installed()
{
    static Shell *shell = nullptr;
    return shell;
}

DesktopShell &desktop()
{
    static DesktopShell shell;
    return shell;
}

Shell &current()
{
    if (Shell *shell = installed())
        return *shell;
    return desktop();
}

} // namespace

int SHFileOperation(FileOperation &operation)
{
    return current().fileOperation(operation);
}
qintptr ShellExecute(const ExecuteRequest &request)
{
    return current().execute(request);
}
int Shell::deleteOpenedFolder(const OpenedFolderDelete &request)
{
    // desktop(), not current(): with an installed shell that inherits this default, current()
    // would lead straight back here without end.
    return desktop().deleteOpenedFolder(request);
}
int DeleteOpenedFolder(const OpenedFolderDelete &request)
{
    return current().deleteOpenedFolder(request);
}
void setShell(Shell *shell)
{
    installed() = shell;
}

} // namespace quenlo::shell
