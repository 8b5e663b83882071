#include "startup.h"
#include "wizard/tform1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Lets the desktop match the window to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quenlo"));
    auto windows = quenlo::startQuenlo();
    windows->form->show();
    return app.exec();
}
