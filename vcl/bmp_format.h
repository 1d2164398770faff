// Windows BMP files: 24-bit uncompressed pictures, rows bottom-up, each row padded to 4 bytes.
#pragma once

#include <QByteArray>
#include <QImage>

namespace vcl {

// The picture a BMP file holds, as 32-bit RGB; a null image when the data is not a picture.
// 24-bit uncompressed files are read here; other depths go through Qt's reader.
QImage DecodeBmp(const QByteArray& data);
// True when the data is a 24-bit uncompressed file, which DecodeBmp reads without Qt's reader.
bool IsBmp24(const QByteArray& data);

}  // namespace vcl
