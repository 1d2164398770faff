// skingen: draws the installer's skin and writes it into the folder given on the command line.
#include "background.h"
#include "dib.h"
#include "folders.h"
#include "icon.h"
#include "strips.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kUsage =
    "usage: skingen OUTPUT-FOLDER\n"
    "Draws the installer's skin (background, button strips, folder pictures, icon) into OUTPUT-FOLDER.\n";

// The encoder is chosen by the format argument, not the file name; a failed write throws with the
// file name and Qt's error text.
void Write(const QImage& image, const QDir& dir, const QString& name, const char* format) {
    QImageWriter writer(dir.filePath(name), format);
    if (!writer.write(image))
        throw std::runtime_error((name + ": " + writer.errorString()).toStdString());
}

void WriteBytes(const QByteArray& bytes, const QDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    // A short write counts as a failure, as does a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error((name + ": " + file.errorString()).toStdString());
}

// One button strip: the word drawn on it, its output file, the size of one frame and the seed
// passed to ButtonStrip.
struct Strip {
    const char* word;
    const char* file;
    QSize frame;
    std::uint32_t seed;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Any count other than exactly one argument is a usage error with exit code 2; help exits 0,
    // and a failed drawing or write exits 1.
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Only pictures are drawn; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable must be set before this constructor runs; the application object has
    // to exist before SerifBold can register its font.
    QGuiApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    try {
        // mkpath creates any missing parents and succeeds when the folder already exists.
        if (!dir.mkpath(QStringLiteral(".")))
            throw std::runtime_error("cannot create " + dir.path().toStdString());
        // RGB32 pictures are written as uncompressed BMPs of 24 bits per pixel.
        Write(skingen::Background(), dir, QStringLiteral("background.bmp"), "bmp");
        const QSize large(134, 21), small(65, 20);
        const Strip strips[] = {{"INSTALL", "install.bmp", large, 11}, {"INFO", "info.bmp", large, 12},
                                {"ABOUT", "about.bmp", large, 13},     {"EXIT", "exit.bmp", large, 14},
                                {"DIR", "dir.bmp", small, 15},         {"OK", "ok.bmp", small, 16}};
        for (const Strip& s : strips)
            Write(skingen::ButtonStrip(QString::fromLatin1(s.word), s.frame, s.seed), dir,
                  QString::fromLatin1(s.file), "bmp");
        WriteBytes(skingen::Bmp4File(skingen::OpenFolder()), dir, QStringLiteral("folder_open.bmp"));
        WriteBytes(skingen::Bmp4File(skingen::ClosedFolder()), dir, QStringLiteral("folder_closed.bmp"));
        const QImage icon = skingen::Icon();
        WriteBytes(skingen::IcoFile(icon), dir, QStringLiteral("icon.ico"));
        // The PNG copy goes through ARGB32, so colour-table slot 0, whose alpha is 0, comes out
        // transparent.
        Write(icon.convertToFormat(QImage::Format_ARGB32), dir, QStringLiteral("icon.png"), "png");
    } catch (const std::exception& e) {
        // Files written before the exception stay in the folder.
        std::fprintf(stderr, "skingen: %s\n", e.what());
        return 1;
    }
    return 0;
}
