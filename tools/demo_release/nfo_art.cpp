/*
 * Builds the demo's info file: a framed banner and a list of facts drawn in UTF-8, padded to a
 * fixed inner width, joined with CR LF and converted to code page 437 by iconv. Widths are counted
 * in code points, so each box or block glyph counts as one column whatever its UTF-8 length. The
 * padding arithmetic requires every text placed in the frame to be no wider than kInner.
 */
#include "nfo_art.h"

#include <iconv.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace demo {

namespace {

// The art is kept in UTF-8 here so that it can be read; it is written in code page 437.
const std::vector<std::string> kBanner = {
    "█████  ▄███▄  █▄  █  ████▄  ████▄  ███",
    "   █▀  █   █  ██▄ █  █   █  █   █   █ ",
    "  █▀   █████  █ ▀██  █   █  ████▀   █ ",
    " █▀    █   █  █   █  █   █  █  ▀▄   █ ",
    "█████  █   █  █   █  ████▀  █   █  ███",
};

// Each fact may be at most kInner - 2 = 54 columns, the room leftAligned leaves after its two
// leading spaces.
const std::vector<std::string> kFacts = {
    "Release ....... Zandri Demo 1.0",
    "Archive ....... zandri.rar, zandri.r00, zandri.r01",
    "Contents ...... README.TXT, bin, docs, data",
    "",
    "Open a folder in the list with a double click,",
    "press OK, then INSTALL.",
};

// 58 columns in all: the viewer shows 60 characters of the 8-pixel font a line, and longer lines wrap.
constexpr std::size_t kInner = 56;

// Counts every byte except UTF-8 continuation bytes (10xxxxxx); "═" is three bytes but one column.
std::size_t columns(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string repeat(const std::string& glyph, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += glyph;
    return out;
}

// Any odd column left over goes to the right: a 37-column text gets (56 - 37) / 2 = 9 spaces on
// the left and 10 on the right.
std::string centred(const std::string& text) {
    const std::size_t left = (kInner - columns(text)) / 2;
    return std::string(left, ' ') + text + std::string(kInner - left - columns(text), ' ');
}

std::string leftAligned(const std::string& text) {
    return "  " + text + std::string(kInner - 2 - columns(text), ' ');
}

// Every framed line is kInner + 2 = 58 columns. The closing greeting is centred but unframed, so
// it is only 56 columns wide.
std::vector<std::string> artLines() {
    std::vector<std::string> lines;
    lines.push_back("╔" + repeat("═", kInner) + "╗");
    lines.push_back("║" + centred("") + "║");
    for (const std::string& row : kBanner) lines.push_back("║" + centred(row) + "║");
    lines.push_back("║" + centred("") + "║");
    lines.push_back("║" + centred("░░▒▒▓▓██  D E M O   R E L E A S E  ██▓▓▒▒░░") + "║");
    lines.push_back("╟" + repeat("─", kInner) + "╢");
    for (const std::string& fact : kFacts) lines.push_back("║" + leftAligned(fact) + "║");
    lines.push_back("╚" + repeat("═", kInner) + "╝");
    lines.push_back("");
    lines.push_back(centred("▄▄▄ greetings to all who still read .nfo files ▄▄▄"));
    return lines;
}

// An output as long as the input is enough: each character takes at least one UTF-8 byte and
// becomes one code page 437 byte. A character outside the page makes iconv fail, which throws;
// otherwise out is cut to the bytes actually written.
std::string toCodePage437(const std::string& utf8) {
    iconv_t cd = iconv_open("CP437", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP437 converter");
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("art has a character outside code page 437");
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

// Every line, the last one included, ends in CR LF, and the whole text is converted in one call.
std::string nfoText() {
    std::string utf8;
    for (const std::string& line : artLines()) utf8 += line + "\r\n";
    return toCodePage437(utf8);
}

}  // namespace demo
