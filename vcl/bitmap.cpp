/*
 * Holds a picture as a 32-bit RGB QImage. Sizing, assignment, BMP loading and the drawing canvas
 * all act on that one image.
 */
#include "bitmap.h"

#include "bmp_format.h"
#include "canvas.h"
#include "exceptions.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace vcl {

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

// Converted to RGB32 so that SetSize can copy rows as QRgb pixels.
TBitmap::TBitmap(QImage image) : image_(image.convertToFormat(QImage::Format_RGB32)) {}

// Copies only the image; the copy makes its own canvas on first use.
TBitmap::TBitmap(const TBitmap& other) : TGraphic(), image_(other.image_) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
    image_ = other.image_;
    return *this;
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        image_ = QImage();
        return;
    }
    QImage grown(width, height, QImage::Format_RGB32);
    grown.fill(Qt::black);
    // Keeps the overlapping top-left part: growing 2x2 to 3x3 copies the old four pixels and
    // leaves the new row and column black.
    if (!image_.isNull())
        for (int y = 0; y < std::min(height, image_.height()); ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), std::min(width, image_.width()),
                        reinterpret_cast<QRgb*>(grown.scanLine(y)));
    image_ = grown;
}

void TBitmap::Assign(const TBitmap* source) {
    if (source == this) return;
    image_ = source ? source->image_ : QImage();
}

void TBitmap::LoadFromFile(const std::string& fileName) {
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly)) throw Exception("Cannot open file " + fileName);
    LoadFromData(file.readAll());
}

void TBitmap::LoadFromData(const QByteArray& bmpFile) {
    QImage decoded = DecodeBmp(bmpFile);
    // Throws before assigning, so invalid data leaves the current image unchanged.
    if (decoded.isNull()) throw Exception("Bitmap image is not valid");
    image_ = decoded;
}

TPalette TBitmap::Palette() const {
    TPalette palette;
    if (Empty()) return palette;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int displayBits = screen ? screen->depth() : 24;
    // Only displays of 8 bits or fewer get a palette, and 24 bits is assumed when there is no
    // screen. The 216 entries put red in the low byte and blue in bits 16-23, each at one of the
    // levels 0, 51, ..., 255.
    if (displayBits > 8) return palette;
    // Six levels per primary colour: the usual halftone cube of palette displays.
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r) palette.push_back((r * 51) | ((g * 51) << 8) | ((b * 51) << 16));
    return palette;
}

TCanvas& TBitmap::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TCanvas>();
    canvas_->AttachImage(&image_);
    return *canvas_;
}

}  // namespace vcl
