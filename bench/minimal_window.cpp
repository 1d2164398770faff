// The floor of a Qt Widgets program's start-up: one plain window of the installer's client size.
// Given a caption, the window shows it in the default font, and so pays for the font
// configuration and a font engine as every window with text does.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(
            "usage: minimal_window [CAPTION]\n"
            "Shows one plain window of the installer's client size, with CAPTION in it when given.\n",
            stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(401, 349);
    std::unique_ptr<QLabel> caption;
    if (argc > 1) {
        caption = std::make_unique<QLabel>(QString::fromLocal8Bit(argv[1]), &window);
        caption->move(16, 16);
    }
    window.show();
    return QApplication::exec();
}
