#pragma once

#include "deleteengine.h"
#include "progress/progress.h"
#include "shellcalls.h"
#include "shellerror.h"

#include <QUrl>
#include <functional>

namespace quenlo::shell {

class Prompts;

// The real shell: copies and deletions by our engines under a progress window, with the error
// window afterwards; opening through the desktop's default application.
class DesktopShell : public Shell {
public:
    using UrlOpener = std::function<bool(const QUrl &)>;

    // Without arguments: the program's message boxes and QDesktopServices::openUrl.
    DesktopShell();
    DesktopShell(Prompts &prompts, UrlOpener opener, TrashFunction trash = moveToDesktopTrash);

    int fileOperation(FileOperation &operation) override;
    qintptr execute(const ExecuteRequest &request) override;
    int deleteOpenedFolder(const OpenedFolderDelete &request) override;

    // What execute returns: success, no such path, and the opener refused.
    static constexpr qintptr kOpened = 42;
    static constexpr qintptr kNotFound = 2;
    static constexpr qintptr kNoAssociation = 31;

private:
    int copy(FileOperation &operation);
    int remove(FileOperation &operation);
    // The shell's ending of every operation: the work under the progress window, then the error
    // window for what it says went wrong.
    Outcome runAndReport(OperationKind kind, Progress &progress, WindowHandle owner,
                         const std::function<Outcome()> &work);
    Outcome reported(Outcome outcome);

    Prompts &m_prompts;
    UrlOpener m_opener;
    TrashFunction m_trash;
};

} // namespace quenlo::shell
