/*
 * Turns RAR 1.5-4 entry names into UTF-8. Names that are pure ASCII are kept as they are, and so
 * is valid UTF-8 from a host that is not OEM; other names go through code page 437. An LHD_UNICODE
 * field's packed UTF-16 is unpacked against the OEM name that precedes it. UTF-16 units are then
 * joined into code points and written out as UTF-8. copyUtf8Cut fits a result into a fixed C
 * buffer without splitting a character.
 */
#include "entry_names.h"

#include <vector>

#include "os.h"

namespace unrar {

namespace {

void appendUtf8(std::string& out, std::uint32_t c) {
    // Surrogates have no valid UTF-8 form, so any that reach here become U+FFFD. Example: U+00E9
    // gives the bytes 0xC3 0xA9.
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf16ToUtf8(const std::vector<std::uint16_t>& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Example: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
            // high surrogate without a low one is passed on alone and becomes U+FFFD.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // Length class from the lead byte: 0xxxxxxx, 110xxxxx, 1110xxxx or 11110xxx. Any other
        // lead byte is refused.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Of the overlong forms, only the two-byte leads 0xC0 and 0xC1 are refused. A sequence
        // that would run past the end fails: "\xC3" alone gives 0 + 1 >= 1.
        if (extra < 0 || (extra > 0 && (c < 0xC2 || i + static_cast<std::size_t>(extra) >= s.size()))) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string legacyNameToUtf8(std::string_view name, bool oemHost) {
    bool ascii = true;
    for (unsigned char c : name) ascii = ascii && c < 0x80;
    if (ascii || (!oemHost && isValidUtf8(name))) return std::string(name);
    return os::cp437ToUtf8(name);
}

std::string decodeUnicodeNameField(const std::uint8_t* field, std::size_t size) {
    std::size_t zero = 0;
    while (zero < size && field[zero] != 0) ++zero;
    std::string_view oem(reinterpret_cast<const char*>(field), zero);
    // With no zero byte, the field is the whole name and is handled as from a non-OEM host.
    if (zero == size) return legacyNameToUtf8(oem, false);

    // The packed form: a high byte, then groups of four 2-bit opcodes saying how each character
    // is made: from one byte, one byte plus the high byte, two bytes, or a run copied from the
    // OEM name (optionally with a correction added to its low bytes).
    const std::uint8_t* enc = field + zero + 1;
    std::size_t encSize = size - zero - 1;
    std::vector<std::uint16_t> out;
    std::size_t pos = 0;
    // A zero byte with nothing after it leaves only the OEM name, decoded by code page 437.
    if (encSize == 0) return legacyNameToUtf8(oem, true);
    // The high byte sits in the top 8 bits of a unit. Opcode 1 and corrected runs combine it with
    // a low byte.
    std::uint16_t high = static_cast<std::uint16_t>(enc[pos++] << 8);
    unsigned flags = 0;
    int flagBits = 0;
    const std::size_t limit = 0x10000;
    while (pos < encSize && out.size() < limit) {
        if (flagBits == 0) {
            flags = enc[pos++];
            flagBits = 8;
            // A flag byte with no data after it ends decoding.
            if (pos >= encSize) break;
        }
        flagBits -= 2;
        // Two bits at a time, from the top. Example: flags 0x1B (00 01 10 11) give opcodes 0, 1, 2
        // and 3 in turn.
        switch ((flags >> flagBits) & 3) {
            case 0:
                out.push_back(enc[pos++]);
                break;
            case 1:
                out.push_back(static_cast<std::uint16_t>(high | enc[pos++]));
                break;
            case 2:
                // A unit of two bytes with only one byte left ends decoding.
                if (pos + 1 >= encSize) {
                    pos = encSize;
                    break;
                }
                out.push_back(static_cast<std::uint16_t>(enc[pos] | (enc[pos + 1] << 8)));
                pos += 2;
                break;
            default: {
                // A run copies len + 2 bytes of the OEM name from the index the output has
                // reached, so both stay aligned. It stops at the OEM name's end. Example: len 3
                // copies 5 units.
                unsigned len = enc[pos++];
                if (len & 0x80) {
                    // Leaving only the switch here is enough: pos has reached encSize, so the loop
                    // ends.
                    if (pos >= encSize) break;
                    std::uint8_t correction = enc[pos++];
                    // The correction is added to each OEM byte modulo 256, and the high byte is
                    // put above it.
                    for (unsigned n = (len & 0x7F) + 2; n > 0 && out.size() < zero; --n)
                        out.push_back(static_cast<std::uint16_t>(
                            high | static_cast<std::uint8_t>(field[out.size()] + correction)));
                } else {
                    for (unsigned n = len + 2; n > 0 && out.size() < zero; --n)
                        out.push_back(field[out.size()]);
                }
                break;
            }
        }
    }
    while (!out.empty() && out.back() == 0) out.pop_back();
    for (auto& u : out)
        if (u == 0) u = 0xFFFD;
    return utf16ToUtf8(out);
}

void copyUtf8Cut(std::string_view text, char* dst, std::size_t size) {
    if (size == 0) return;
    // One byte is kept back for the terminator.
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // Embedded NULs become '_' so the C string is not ended early.
    for (std::size_t i = 0; i < n; ++i) dst[i] = text[i] == '\0' ? '_' : text[i];
    dst[n] = '\0';
}

}  // namespace unrar
