// Drawing on a control during its Paint, or on a bitmap, with the pen, brush and copy mode held.
#pragma once

#include "colors.h"
#include "font.h"
#include "rect.h"

#include <cstdint>
#include <functional>
#include <string>

class QImage;
class QPainter;

namespace vcl {

class TGraphic;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// Raster operations of CopyRect, by their system codes.
using TCopyMode = std::uint32_t;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode SRCCOPY = cmSrcCopy;
constexpr TCopyMode SRCAND = cmSrcAnd;
constexpr TCopyMode SRCPAINT = cmSrcPaint;

class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = cmSrcCopy;

    // Copies `source` of the picture onto `dest` with CopyMode, stretching when the sizes differ.
    // Only the part of `source` inside the picture is read; the rest of `dest` is left as it is.
    void CopyRect(const TRect& dest, const TGraphic& picture, const TRect& source);
    void Draw(int x, int y, const TGraphic& picture);
    // Outline with the pen, inside filled with the brush; right and bottom edges at x2 - 1, y2 - 1.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Fills with the brush, edges included up to Right - 1 and Bottom - 1.
    void FillRect(const TRect& r);
    // Text within the rectangle and cut at its edges, placed by Qt's alignment and text flags.
    void DrawText(const TRect& r, const std::string& text, int qtFlags);

    // What the canvas draws on: a painter lent for one paint, or a bitmap's pixels.
    // Outside both, drawing does nothing.
    void BeginPaint(QPainter* painter) { painter_ = painter; }
    void EndPaint() { painter_ = nullptr; }
    void AttachImage(QImage* image) { image_ = image; }

private:
    void WithPainter(const std::function<void(QPainter&)>& draw);
    QPainter* painter_ = nullptr;
    QImage* image_ = nullptr;
};

}  // namespace vcl
