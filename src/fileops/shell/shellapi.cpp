/*
 * Sends the two calls to the shell set by setShell, or else to a DesktopShell built at first need.
 * Only the pointer is kept, so an installed shell must outlive its use.
 */
#include "shellapi.h"

#include "desktopshell.h"

namespace quenlo::shell {
namespace {

Shell *&installed()
{
    static Shell *shell = nullptr;
    return shell;
}

Shell &current()
{
    if (Shell *shell = installed())
        return *shell;
    static DesktopShell desktop;
    return desktop;
}

} // namespace

int SHFileOperation(FileOperation &operation) { return current().fileOperation(operation); }
qintptr ShellExecute(const ExecuteRequest &request) { return current().execute(request); }
void setShell(Shell *shell) { installed() = shell; }

} // namespace quenlo::shell
