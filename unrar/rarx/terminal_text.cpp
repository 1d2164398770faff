/*
 * Rewrites text into a form that a terminal prints literally. Control bytes and bytes that are not
 * valid UTF-8 become backslash escapes, and each valid UTF-8 character outside the C1 range is
 * copied whole. utf8Length finds where a character ends and whether it is valid, and octal writes
 * the escape for one byte.
 */
#include "terminal_text.h"

#include <cstdint>

namespace rarx {

namespace {

// The length of the valid UTF-8 character at the start of s, 0 when there is none.
std::size_t utf8Length(std::string_view s) {
    // s must not be empty, because its first byte is read before any size check; the caller passes
    // text.substr(i) with i below the size.
    const auto b0 = static_cast<std::uint8_t>(s[0]);
    // The lead byte gives the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
    // 11110xxx gives 4. Continuation bytes and 0xF8 and above give 0.
    std::size_t n = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || n > s.size()) return 0;
    // Keeps only the payload bits of the lead byte: for n = 3 the mask is 0x7F >> 3 = 0x0F.
    std::uint32_t c = n == 1 ? b0 : b0 & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no characters.
    static constexpr std::uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    // For example, C0 80 decodes to 0, which is below kLeast[2] = 0x80, so it is refused.
    if (c < kLeast[n] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    return n;
}

void octal(std::string& out, std::uint8_t b) {
    out += '\\';
    // Writes the byte as three octal digits, high digit first: 0x1B (27) gives 0, 3, 3, that is
    // "\033".
    out += static_cast<char>('0' + (b >> 6));
    out += static_cast<char>('0' + ((b >> 3) & 7));
    out += static_cast<char>('0' + (b & 7));
}

}  // namespace

std::string terminalSafe(std::string_view text, bool keepLines) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto b = static_cast<std::uint8_t>(c);
        if (keepLines && (c == '\n' || c == '\t')) {
            out += c;
            ++i;
            continue;
        }
        // A CR right before an LF is dropped, and the LF is then kept on the next pass. A lone CR
        // falls through and is written as "\r".
        if (keepLines && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            static constexpr char kLetters[] = "abtnvfr";
            // Bytes 7 to 13 map in order to a, b, t, n, v, f and r. DEL and the other controls use
            // octal.
            if (b >= 7 && b <= 13) {
                out += '\\';
                out += kLetters[b - 7];
            } else {
                octal(out, b);
            }
            ++i;
            continue;
        }
        // Doubling keeps a literal backslash in the name apart from an escape written here.
        if (c == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        const std::size_t n = utf8Length(text.substr(i));
        // U+0080 to U+009F are C1 controls: some terminals take U+009B as the start of a sequence.
        const bool c1 = n == 2 && b == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0;
        // An invalid byte is escaped alone and the loop moves on by one, so a valid character
        // right after it is still found. A C1 character has both of its bytes escaped: U+009B (C2
        // 9B) becomes "\302\233".
        if (n == 0 || c1) {
            for (std::size_t k = 0; k < (n == 0 ? 1 : n); ++k) octal(out, static_cast<std::uint8_t>(text[i + k]));
            i += n == 0 ? 1 : n;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace rarx
