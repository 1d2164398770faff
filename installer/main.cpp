// Program entry until the main window exists: the application object and an empty black window.
#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "application.h"

int main() {
    vcl::TApplication app;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zandri Installer 1998"));
    window.setFixedSize(401, 349);
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.setAutoFillBackground(true);
    window.show();
    // Closing the window ends the program, as closing the main window will.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&app] { app.Terminate(); });
    app.Run();
    return 0;
}
