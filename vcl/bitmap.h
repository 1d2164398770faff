// A picture held in memory: 32-bit RGB pixels, read from BMP files.
#pragma once

#include "colors.h"
#include "graphic.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TCanvas;
using TPalette = std::vector<TColor>;

class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);
    explicit TBitmap(QImage image);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap() override;

    // New pixels are black; the picture is cut or grown at the right and bottom.
    void SetSize(int width, int height);
    // Copies the other picture; a null source empties this one.
    void Assign(const TBitmap* source);

    // Raise an Exception when the file cannot be opened or holds no picture; the picture stays.
    void LoadFromFile(const std::string& fileName);
    void LoadFromData(const QByteArray& bmpFile);

    // The colours a palette-based display should realise for this picture: its colour table,
    // or for a true-colour picture a halftone palette when the display has fewer bits per pixel;
    // empty when no palette is needed.
    TPalette Palette() const;

    // Draws into the picture itself.
    TCanvas& Canvas();

    const QImage& Image() const override { return image_; }
    TColor Pixel(int x, int y) const { return ColorFromRgb(image_.pixel(x, y)); }

private:
    QImage image_;
    std::unique_ptr<TCanvas> canvas_;
};

}  // namespace vcl
