// The program's icon: 32 x 32 pixels in 16 colours.
#pragma once

#include <QByteArray>
#include <QImage>

namespace skingen {

// The icon as an indexed picture of 16 colours; alpha 0 in the colour table marks the
// transparent corners.
QImage Icon();

// The icon file: one 32 x 32 picture of 4 bits per pixel with its transparency mask.
QByteArray IcoFile(const QImage& icon);

}  // namespace skingen
