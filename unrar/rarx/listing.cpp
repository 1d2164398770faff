/*
 * Formats entries for rarx l. printEntryLine writes one tab-separated line per entry.
 * VerboseListing prints a header row, then one aligned row per entry while summing the count,
 * unpacked and packed sizes, then a footer with the totals and the archive comment. Names and link
 * targets pass through terminalSafe, and the run calls header, entry and footer in that order.
 */
#include "listing.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "terminal_text.h"

namespace rarx {

namespace {

// The HostOS value for which FileAttr is read as a Unix mode; any other host gets the five-letter
// MS-DOS form.
constexpr unsigned kHostUnix = 3;

std::string displayName(const RAREntryInfo& e) {
    std::string name = terminalSafe(e.FileName);
    if (e.Flags & RHDF_DIRECTORY) name += '/';
    return name;
}

// "drwxr-xr-x" for a Unix mode; the MS-DOS attributes as letters "DRHSA", "." where unset.
std::string attributes(const RAREntryInfo& e) {
    const unsigned a = e.FileAttr;
    if (e.HostOS != kHostUnix) {
        std::string s = ".....";
        if ((a & 0x10) || (e.Flags & RHDF_DIRECTORY)) s[0] = 'D';
        if (a & 0x01) s[1] = 'R';
        if (a & 0x02) s[2] = 'H';
        if (a & 0x04) s[3] = 'S';
        if (a & 0x20) s[4] = 'A';
        return s;
    }
    std::string s = "?rwxrwxrwx";
    switch (a & S_IFMT) {
        case S_IFREG: s[0] = '-'; break;
        case S_IFDIR: s[0] = 'd'; break;
        case S_IFLNK: s[0] = 'l'; break;
        case S_IFCHR: s[0] = 'c'; break;
        case S_IFBLK: s[0] = 'b'; break;
        case S_IFIFO: s[0] = 'p'; break;
        case S_IFSOCK: s[0] = 's'; break;
        default: s[0] = (e.Flags & RHDF_DIRECTORY) ? 'd' : '-';
    }
    // Bit i runs from 0400 down to 0001: i=0 tests owner read and clears s[1], and i=8 tests
    // others execute and clears s[9].
    for (int i = 0; i < 9; ++i)
        if (!(a & (0400u >> i))) s[static_cast<std::size_t>(1 + i)] = '-';
    // A special bit over an execute position shows lowercase when execute is set, uppercase when
    // it is not. For example, setuid without owner execute puts 'S' at index 3.
    auto special = [&](unsigned bit, std::size_t at, char set) {
        if (a & bit) s[at] = s[at] == '-' ? static_cast<char>(set - 'a' + 'A') : set;
    };
    special(S_ISUID, 3, 's');
    special(S_ISGID, 6, 's');
    special(S_ISVTX, 9, 't');
    return s;
}

// ISO 8601 in local time, to the second.
std::string modified(const RARTime& t) {
    // Shows "-" when there is no time, and "?" when the conversion or the formatting fails.
    if (!t.Present) return "-";
    const auto seconds = static_cast<std::time_t>(t.Seconds);
    std::tm local{};
    char text[32];
    if (!localtime_r(&seconds, &local) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0)
        return "?";
    return text;
}

std::string ratio(unsigned long long packed, unsigned long long size) {
    if (size == 0) return "0%";
    // Rounds to the nearest percent: packed 1 of size 3 gives 33.33 + 0.5, which is 33%. A zero
    // size gives 0% before any division.
    return std::to_string(static_cast<unsigned long long>(static_cast<long double>(packed) * 100 / size + 0.5L)) + "%";
}

std::string method(const RAREntryInfo& e) {
    // Only 0x30 to 0x35 are shown, as m0 to m5 (0x33 gives m3); anything else is m?.
    if (e.Method < 0x30 || e.Method > 0x35) return "m?";
    return "m" + std::to_string(e.Method - 0x30);
}

std::string marks(const RAREntryInfo& e) {
    std::string s = "-----";
    if (e.Flags & RHDF_DIRECTORY) s[0] = 'd';
    if (e.Flags & RHDF_SOLID) s[1] = 's';
    if (e.Flags & RHDF_ENCRYPTED) s[2] = 'e';
    if (e.Flags & (RHDF_SPLITBEFORE | RHDF_SPLITAFTER)) s[3] = 'v';
    if (e.LinkKind != RAR_LINK_NONE) s[4] = 'l';
    return s;
}

void row(const std::string& attrs, const std::string& size, const std::string& packed, const std::string& ratio,
         const std::string& time, const std::string& method, const std::string& marks, const std::string& name) {
    std::printf("%-10s %12s %12s %5s %-19s %-6s %-5s %s\n", attrs.c_str(), size.c_str(), packed.c_str(), ratio.c_str(),
                time.c_str(), method.c_str(), marks.c_str(), name.c_str());
}

}  // namespace

void printEntryLine(const RAREntryInfo& e) {
    const std::string size = e.UnpSizeUnknown ? "-" : std::to_string(e.UnpSize);
    // Stays "-" unless the hash kind is CRC-32; 16 bytes hold the 8 hex digits and the terminator.
    char crc[16] = "-";
    if (e.HashKind == RAR_HASH_CRC32) std::snprintf(crc, sizeof crc, "%08x", e.FileCRC);
    std::printf("%s\t%s\t%s\n", size.c_str(), crc, displayName(e).c_str());
}

void VerboseListing::header() { row("Attributes", "Size", "Packed", "Ratio", "Modified", "Method", "Marks", "Name"); }

void VerboseListing::entry(const RAREntryInfo& e) {
    ++entries_;
    // Unknown sizes are left out of the size total, but their packed sizes still count.
    if (!e.UnpSizeUnknown) size_ += e.UnpSize;
    packed_ += e.PackSize;
    std::string name = displayName(e);
    if (*e.LinkTarget) name += " -> " + terminalSafe(e.LinkTarget);
    const bool directory = e.Flags & RHDF_DIRECTORY;
    // The ratio is "-" for directories and unknown sizes, so neither shows a misleading
    // percentage.
    row(attributes(e), e.UnpSizeUnknown ? "?" : std::to_string(e.UnpSize), std::to_string(e.PackSize),
        directory || e.UnpSizeUnknown ? "-" : ratio(e.PackSize, e.UnpSize), modified(e.MTime), method(e), marks(e),
        name);
}

void VerboseListing::footer(const std::string& comment) {
    row("", std::to_string(size_), std::to_string(packed_), ratio(packed_, size_), "", "", "",
        std::to_string(entries_) + (entries_ == 1 ? " entry" : " entries"));
    // RAR 5 keeps a comment with its terminating zero byte.
    const std::string_view body(comment.data(), comment.find_last_not_of('\0') + 1);
    if (body.empty()) return;
    std::string text = terminalSafe(body, true);
    // Ends the comment with a newline, so the output always ends a line.
    if (text.back() != '\n') text += '\n';
    std::printf("\nComment:\n%s", text.c_str());
}

}  // namespace rarx
