// The floor of a Qt Widgets window that shows text: the minimal window of the installer's client
// size with one caption in the default font, so it pays for the font configuration and a font
// engine as every window with a caption does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(401, 349);
    QLabel caption(QStringLiteral("Install"), &window);
    caption.move(16, 16);
    window.show();
    return QApplication::exec();
}
