#include "dib.h"

#include <cstdint>
#include <stdexcept>

namespace skingen {
namespace {

constexpr int kColours = 16;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kTable = kColours * 4;

void PutU16(QByteArray& out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}

void PutU32(QByteArray& out, std::uint32_t v) {
    PutU16(out, static_cast<std::uint16_t>(v & 0xffff));
    PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

void Check(const QImage& picture) {
    if (picture.format() != QImage::Format_Indexed8 || picture.colorCount() != kColours)
        throw std::invalid_argument("a picture of 16 indexed colours is needed");
}

// Rows of 4-bit pixels, padded to whole 32-bit words.
std::uint32_t PixelBytes(const QImage& picture) {
    return static_cast<std::uint32_t>((picture.width() + 7) / 8 * 4 * picture.height());
}

// Rows of 1-bit pixels, padded to whole 32-bit words.
std::uint32_t MaskBytes(const QImage& picture) {
    return static_cast<std::uint32_t>((picture.width() + 31) / 32 * 4 * picture.height());
}

// The header, the colour table and the pixels. An icon's header counts its mask rows as well.
void PutDib(QByteArray& out, const QImage& picture, int headerHeight, std::uint32_t extra) {
    PutU32(out, kInfoHeader);
    PutU32(out, static_cast<std::uint32_t>(picture.width()));
    PutU32(out, static_cast<std::uint32_t>(headerHeight));
    PutU16(out, 1);
    PutU16(out, 4);
    PutU32(out, 0);  // uncompressed
    PutU32(out, PixelBytes(picture) + extra);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, kColours);
    PutU32(out, 0);
    for (const QRgb c : picture.colorTable()) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    // Rows bottom-up, two pixels a byte, the left one in the high nibble.
    const int rowBytes = (picture.width() + 7) / 8 * 4;
    for (int y = picture.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < picture.width(); ++x)
            row[x / 2] = static_cast<char>(row[x / 2] | picture.pixelIndex(x, y) << (x % 2 ? 0 : 4));
        out.append(row);
    }
}

}  // namespace

QByteArray Bmp4File(const QImage& picture) {
    Check(picture);
    constexpr std::uint32_t kFileHeader = 14;
    const std::uint32_t pixelsAt = kFileHeader + kInfoHeader + kTable;
    QByteArray out;
    out.append("BM");
    PutU32(out, pixelsAt + PixelBytes(picture));
    PutU32(out, 0);
    PutU32(out, pixelsAt);
    PutDib(out, picture, picture.height(), 0);
    return out;
}

QByteArray Ico4File(const QImage& picture, int transparent) {
    Check(picture);
    if (picture.width() > 255 || picture.height() > 255)
        throw std::invalid_argument("an icon is at most 255 pixels");
    QByteArray out;
    // Directory: reserved, type 1 (icon), one image.
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    // Directory entry.
    out.append(static_cast<char>(picture.width()));
    out.append(static_cast<char>(picture.height()));
    out.append(static_cast<char>(kColours));
    out.append('\0');
    PutU16(out, 1);  // planes
    PutU16(out, 4);  // bits per pixel
    PutU32(out, kInfoHeader + kTable + PixelBytes(picture) + MaskBytes(picture));
    PutU32(out, 6 + 16);
    PutDib(out, picture, picture.height() * 2, MaskBytes(picture));
    // The mask, bottom-up, most significant bit first: a set bit lets the desktop through.
    const int rowBytes = (picture.width() + 31) / 32 * 4;
    for (int y = picture.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelIndex(x, y) == transparent)
                row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> (x % 8));
        out.append(row);
    }
    return out;
}

}  // namespace skingen
