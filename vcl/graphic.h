// A picture that a canvas can draw: its pixels. TBitmap is the kind the program uses.
#pragma once

#include "component.h"

#include <QImage>

namespace vcl {

class TGraphic : public TObject {
public:
    virtual const QImage& Image() const = 0;

    int Width() const { return Image().width(); }
    int Height() const { return Image().height(); }
    bool Empty() const { return Image().isNull() || Width() == 0 || Height() == 0; }
};

}  // namespace vcl
