// The program's own start-up, ending as soon as its main window is on the screen.
#include "app/startup.h"
#include "exposed.h"
#include "wizard/tform1.h"

#include <QApplication>
#include <QWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    auto windows = quenlo::startQuenlo();
    QuitWhenExposed quit;
    windows->form->winId(); // creates the native window, so its expose can be watched
    windows->form->windowHandle()->installEventFilter(&quit);
    windows->form->show();
    return app.exec();
}
