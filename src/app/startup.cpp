#include "startup.h"

#include "base/appdir.h"
#include "catalogue/catalogue.h"
#include "picker/topendir.h"
#include "wizard/page2target.h"
#include "wizard/page3programs.h"
#include "ui/theme.h"
#include "wizard/tform1.h"
#include "accessibility.h"
#include "translations.h"
#include "windowskeys.h"

#include <QApplication>

namespace quenlo {

// Defined here, where both window classes are complete, as unique_ptr needs to delete them.
Windows::Windows() = default;
Windows::~Windows() = default;

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Quenlo"));
    installTranslations();
    // Message boxes, file dialogs, menus and tool tips take the application's font, not a window's.
    QApplication::setFont(theme::windowFont());
    // Every window without an icon of its own (progress windows, dialogs) takes the program's.
    QApplication::setWindowIcon(theme::compactDiscIcon());
    static WindowsKeys *keys = nullptr;
    if (!keys) {
        keys = new WindowsKeys(qApp);
        qApp->installEventFilter(keys);
    }
    installAccessibility();
}

std::unique_ptr<Windows> startQuenlo()
{
    setUpApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    decideAppFilesPlace();

    auto windows = std::make_unique<Windows>();
    windows->form = std::make_unique<TForm1>();
    TForm1 *form = windows->form.get();
    // Page 2 is built when the picker first writes into it, not at start-up.
    windows->openDir =
        std::make_unique<TOpenDir>([form] { return form->page2->BrDir; }, [form] { return form->page2->Size; },
                                   [form](const QString &path) { form->LoadPreparedFolder(path); });
    form->setFolderPicker([picker = windows->openDir.get()] { picker->showPicker(); });
    QObject::connect(form, &TForm1::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return windows;
}

} // namespace quenlo
