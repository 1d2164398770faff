// Pictures read by Qt's own readers (BMP, PNG and the like). Qt, when left to guess, loads every
// image plugin and the libraries behind them just to ask each whether it can read the picture;
// naming the format from the file's suffix keeps them unloaded.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace vcl {

// A picture file or resource; a null image when it cannot be read.
QImage ReadBuiltinPicture(const QString& path);
// A picture file's or resource's bytes; a resource stored unpacked is read in place, not copied.
// Nothing when it cannot be opened.
std::optional<QByteArray> PictureFileBytes(const QString& path);
// A picture file's bytes in the named format ("BMP", "PNG").
QImage DecodeBuiltinPicture(const QByteArray& data, const char* format);

}  // namespace vcl
