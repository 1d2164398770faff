#include "builtin_pictures.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace vcl {
namespace {

QImage Read(QImageReader& reader) {
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QImage ReadBuiltinPicture(const QString& path) {
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    return Read(reader);
}

QImage DecodeBuiltinPicture(const QByteArray& data, const char* format) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return Read(reader);
}

}  // namespace vcl
