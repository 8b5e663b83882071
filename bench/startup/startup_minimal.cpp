// The smallest Qt Widgets program with a window, for comparison. With the argument "label" the
// window shows one line of text, which makes it load the fonts, as every window with text must.
#include "exposed.h"

#include <QApplication>
#include <QLabel>
#include <cstring>
#include <QWidget>
#include <QWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(538, 390);
    if (argc > 1 && std::strcmp(argv[1], "label") == 0)
        (new QLabel(QStringLiteral("Добро пожаловать"), &window))->move(10, 10);
    window.winId();
    QuitWhenExposed quit;
    window.windowHandle()->installEventFilter(&quit);
    window.show();
    return app.exec();
}
