/*
 * Reads pictures through QImageReader with the format always named, either by the caller or by the
 * file's suffix, and never guessed. PictureFileBytes fetches a picture's raw bytes from a Qt
 * resource or a file.
 */
#include "builtin_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>

namespace vcl {
namespace {

QImage Read(QImageReader& reader) {
    // With detection off, data in another format gives a null image rather than a second guess.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

std::optional<QByteArray> PictureFileBytes(const QString& path) {
    if (path.startsWith(QLatin1String(":/"))) {
        const QResource resource(path);
        // Only an unpacked resource can be wrapped in place. A compressed one falls through to
        // QFile, which opens ":/" paths and returns unpacked bytes.
        if (resource.isValid() && resource.data() && resource.compressionAlgorithm() == QResource::NoCompression)
            return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                           static_cast<qsizetype>(resource.size()));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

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
