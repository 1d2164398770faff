// The floor of a Qt Widgets program's start-up: one plain window of the installer's client size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(401, 349);
    window.show();
    return QApplication::exec();
}
