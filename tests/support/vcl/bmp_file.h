// BMP files for tests, written by Qt's own writer (24 bits a pixel for an RGB picture), so that
// the platform layer's reader is checked against a writer other than itself.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

inline QByteArray BmpFile(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

inline bool WriteBmpFile(const QImage& picture, const QString& path) {
    QFile file(path);
    const QByteArray bytes = BmpFile(picture);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
