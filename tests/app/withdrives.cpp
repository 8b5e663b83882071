// The program as it starts for the user, with the drive scan pointed at the addresses given
// (stdio: files stand in for burners), so the burn road can be walked and looked at on any machine.
//   quenlo_with_drives APPDIR stdio:/tmp/disc.iso ...
#include "app/startup.h"
#include "base/appdir.h"
#include "disc/burn/burndrive.h"
#include "wizard/tform1.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs("usage: quenlo_with_drives APPDIR [DRIVE...]\n", stderr);
        return 2;
    }
    quenlo::setAppDirForTesting(args.takeFirst());
    quenlo::disc::BurnDrives::setScanAddresses(args);
    auto windows = quenlo::startQuenlo();
    windows->form->show();
    return app.exec();
}
