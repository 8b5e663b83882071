#include "startup.h"
#include "wizard/tform1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    auto windows = quenlo::startQuenlo();
    windows->form->show();
    return app.exec();
}
