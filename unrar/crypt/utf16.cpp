/*
 * Converts UTF-8 text into UTF-16LE bytes, one lead byte and its continuation bytes at a time. Any
 * byte that cannot start a valid sequence becomes U+FFFD in the output. The output vector is
 * reserved once and never grows.
 */
#include "utf16.h"

namespace unrar::crypt {

namespace {

// Writes one 16-bit unit low byte first. Every unit passed in here is at most 0xffff.
void put(std::vector<std::uint8_t>& out, std::uint32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xff));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

}  // namespace

std::vector<std::uint8_t> utf8ToUtf16le(std::string_view text, std::size_t spare) {
    // Never more than two bytes for each byte read: the vector never moves, leaving no copy behind.
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 2 + spare);
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<std::uint8_t>(text[i]);
        // The lead byte gives the number of continuation bytes: 0xxxxxxx gives 0, 110xxxxx gives
        // 1, 1110xxxx gives 2, 11110xxx gives 3, and anything else gives -1. For example, 0xC3
        // 0xA9 gives extra 1 and cp (0x03 << 6) | 0x29 = 0xE9.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        std::uint32_t cp = extra == 0 ? b : extra == 1 ? b & 0x1f : extra == 2 ? b & 0x0f : b & 0x07;
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3f);
        }
        // On failure it moves on by one byte only, so the bytes after it are read again as lead
        // bytes.
        if (!ok || cp > 0x10ffff || (cp >= 0xd800 && cp < 0xe000)) {
            put(out, 0xfffd);
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        // Code points above the BMP become a surrogate pair. For U+1F600, 0xF600 yields 0xD83D and
        // then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(out, 0xd800 | (cp >> 10));
            put(out, 0xdc00 | (cp & 0x3ff));
        } else {
            put(out, cp);
        }
    }
    return out;
}

}  // namespace unrar::crypt
