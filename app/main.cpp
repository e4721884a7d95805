// Starts the program: the Qt application on X11, then the application object's start-up and the
// event loop.
#include "app/zemri_app.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    // The renderer draws on an X11 window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication application(argc, argv);
    int code = 0;
    try {
        if (the_app.InitInstance(QApplication::arguments())) {
            code = QApplication::exec();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zemri: %s\n", error.what());
        code = 1;
    }
    return the_app.ExitInstance(code);
}
