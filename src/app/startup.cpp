#include "startup.h"

#include "base/appdir.h"
#include "catalogue/catalogue.h"
#include "picker/topendir.h"
#include "wizard/page2target.h"
#include "wizard/page3programs.h"
#include "wizard/tform1.h"

#include <QApplication>

namespace quenlo {

Windows::Windows() = default;
Windows::~Windows() = default;

std::unique_ptr<Windows> startQuenlo()
{
    QApplication::setApplicationName(QStringLiteral("Quenlo"));
    QApplication::setQuitOnLastWindowClosed(false);
    decideAppFilesPlace();

    auto windows = std::make_unique<Windows>();
    windows->form = std::make_unique<TForm1>();
    TForm1 *form = windows->form.get();
    Catalogue *catalogue = form->page3->catalogue;
    windows->openDir = std::make_unique<TOpenDir>(form->page2->BrDir, form->page2->Size,
                                                  [catalogue](const QString &path) { catalogue->load(path); });
    form->setFolderPicker([picker = windows->openDir.get()] { picker->showPicker(); });
    QObject::connect(form, &TForm1::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return windows;
}

} // namespace quenlo
