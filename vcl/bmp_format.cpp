/*
 * Decodes BMP file bytes into 32-bit RGB images. A file that passes IsBmp24 is checked against its
 * header and converted here, row by row, through BgrRowToPixels. Any other file marked "BM" goes
 * to Qt's BMP reader and is converted to the same format. U32, U16 and RowStride read the
 * little-endian header fields and size the padded rows.
 */
#include "bmp_format.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

#include "builtin_pictures.h"

namespace vcl {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

std::uint32_t U32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(d.constData() + at);
}
std::uint16_t U16(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(d.constData() + at);
}

// Three bytes per pixel, rounded up to a multiple of four and computed in 64 bits: width 5 gives
// 15, padded to 16, while width 4 gives exactly 12.
qsizetype RowStride(qint64 width) { return static_cast<qsizetype>((width * 3 + 3) & ~qint64{3}); }

// One row of blue, green, red byte triples as opaque pixels. Four pixels are three little-endian
// words whose bytes already lie in the pixels' order, so a group takes three loads and no shuffling.
void BgrRowToPixels(const unsigned char* src, QRgb* dst, int width) {
    constexpr std::uint32_t opaque = 0xff000000u;
    int x = 0;
    for (; x + 4 <= width; x += 4, src += 12) {
        const auto a = qFromLittleEndian<std::uint32_t>(src);
        const auto b = qFromLittleEndian<std::uint32_t>(src + 4);
        const auto c = qFromLittleEndian<std::uint32_t>(src + 8);
        // Word a holds B0 G0 R0 B1 from low byte to high, so its low 24 bits already form pixel 0.
        // B1 goes to the low byte of pixel 1, with G1 and R1 taken from b's low half.
        dst[x] = opaque | (a & 0xffffff);
        dst[x + 1] = opaque | (a >> 24) | ((b & 0xffff) << 8);
        dst[x + 2] = opaque | (b >> 16) | ((c & 0xff) << 16);
        dst[x + 3] = opaque | (c >> 8);
    }
    // The 0 to 3 pixels left over are taken one at a time, with the byte order swapped by qRgb.
    for (; x < width; ++x, src += 3) dst[x] = qRgb(src[2], src[1], src[0]);
}

}  // namespace

bool IsBmp24(const QByteArray& data) {
    // Standard BMP offsets: 14 is the info header size, 28 the bits per pixel and 30 the
    // compression, where zero means none. Every field read lies within the 54 bytes checked first.
    return data.size() >= kFileHeaderSize + kInfoHeaderSize && data[0] == 'B' && data[1] == 'M' &&
           U32(data, 14) >= kInfoHeaderSize && U16(data, 28) == 24 && U32(data, 30) == 0;
}

QImage DecodeBmp(const QByteArray& data) {
    if (data.size() < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M') return {};
    // Every caller gets Format_RGB32 whichever path decoded the file.
    if (!IsBmp24(data)) return DecodeBuiltinPicture(data, "BMP").convertToFormat(QImage::Format_RGB32);
    const std::uint32_t pixelsAt = U32(data, 10);

    const std::int32_t width = static_cast<std::int32_t>(U32(data, 18));
    const std::int32_t rawHeight = static_cast<std::int32_t>(U32(data, 22));
    // A negative height marks rows stored top-down.
    const bool bottomUp = rawHeight > 0;
    // Taken in 64 bits so that the most negative 32-bit height does not overflow.
    const qint64 height = std::llabs(static_cast<qint64>(rawHeight));
    // The limit of 32767 keeps the image size within int and the stride times the height well
    // inside qint64.
    if (width <= 0 || height == 0 || width > 32767 || height > 32767) return {};
    const qsizetype stride = RowStride(width);
    // pixelsAt is checked against the size first, so the subtraction is never negative. For width
    // 5 and height 2, 32 bytes must follow pixelsAt.
    if (pixelsAt > static_cast<std::uint32_t>(data.size()) ||
        static_cast<qint64>(data.size()) - pixelsAt < stride * height)
        return {};

    QImage image(width, static_cast<int>(height), QImage::Format_RGB32);
    uchar* pixels = image.bits();
    for (int y = 0; y < height; ++y) {
        // In a bottom-up file, output row 0 reads the last stored row.
        const qint64 row = bottomUp ? height - 1 - y : y;
        BgrRowToPixels(reinterpret_cast<const unsigned char*>(data.constData() + pixelsAt + row * stride),
                       reinterpret_cast<QRgb*>(pixels + y * image.bytesPerLine()), width);
    }
    return image;
}

}  // namespace vcl
