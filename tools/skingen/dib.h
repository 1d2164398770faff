// Pictures of 16 colours in the files of the time: a BMP of 4 bits per pixel, and the same
// picture with a transparency mask as an icon.
#pragma once

#include <QByteArray>
#include <QImage>

namespace skingen {

// A 4-bit BMP of an indexed picture of 16 colours.
QByteArray Bmp4File(const QImage& picture);

// An icon file of one picture: 4 bits per pixel and the mask, in which colour index
// `transparent` lets the desktop through.
QByteArray Ico4File(const QImage& picture, int transparent);

}  // namespace skingen
