#include "volume_names.h"

#include <cctype>

#include "case_blind_entry.h"
#include "os.h"

namespace unrar {

namespace {

// Adds one to the decimal digits in [begin, end); false when they all were 9 (now all 0).
bool increment(std::string& s, std::size_t begin, std::size_t end) {
    for (std::size_t i = end; i > begin; --i) {
        if (s[i - 1] != '9') {
            ++s[i - 1];
            return true;
        }
        s[i - 1] = '0';
    }
    return false;
}

// Where a file name's parts lie: its start after the last separator, its last '.' (npos when it has no
// extension) and the run of digits just before that dot (empty when there is none).
struct NameParts {
    std::size_t nameStart;
    std::size_t dot;
    std::size_t digitsBegin;

    explicit NameParts(const std::string& path) {
        std::size_t slash = os::lastSeparator(path);
        nameStart = slash == std::string::npos ? 0 : slash + 1;
        dot = path.rfind('.');
        if (dot != std::string::npos && dot <= nameStart) dot = std::string::npos;
        digitsBegin = dot;
        if (dot == std::string::npos) return;
        while (digitsBegin > nameStart && std::isdigit(static_cast<unsigned char>(path[digitsBegin - 1])))
            --digitsBegin;
    }
    bool hasExt() const { return dot != std::string::npos; }
    bool hasPartNumber() const { return hasExt() && digitsBegin < dot; }
};

// An old-style volume's extension: a letter and two digits (r00 ... z99).
bool numberedExt(const std::string& ext) {
    return ext.size() == 3 && std::isalpha(static_cast<unsigned char>(ext[0])) &&
           std::isdigit(static_cast<unsigned char>(ext[1])) && std::isdigit(static_cast<unsigned char>(ext[2]));
}

bool upperExt(const std::string& ext) { return !ext.empty() && std::isupper(static_cast<unsigned char>(ext[0])); }

}  // namespace

std::string nextVolumeName(const std::string& path, bool newNumbering) {
    const NameParts parts(path);
    std::string s = path;
    if (newNumbering && parts.hasPartNumber()) {
        if (!increment(s, parts.digitsBegin, parts.dot)) s = s.substr(0, parts.digitsBegin) + '1' + s.substr(parts.digitsBegin);
        return s;
    }
    if (!parts.hasExt()) return s + ".r00";
    std::string ext = s.substr(parts.dot + 1);
    if (!numberedExt(ext)) return s.substr(0, parts.dot + 1) + (upperExt(ext) ? "R00" : "r00");
    std::size_t extStart = parts.dot + 1;
    if (!increment(s, extStart + 1, extStart + 3)) {
        char& letter = s[extStart];
        // After .z99 there is no further name: a set of volumes never runs in a circle.
        if (letter == 'z' || letter == 'Z') return {};
        letter = static_cast<char>(letter + 1);
    }
    return s;
}

std::string firstVolumeName(const std::string& path, bool newNumbering) {
    const NameParts parts(path);
    std::string s = path;
    if (newNumbering && parts.hasPartNumber()) {
        for (std::size_t i = parts.digitsBegin; i < parts.dot; ++i) s[i] = '0';
        s[parts.dot - 1] = '1';
        return s;
    }
    if (!parts.hasExt()) return s;
    std::string ext = s.substr(parts.dot + 1);
    if (!numberedExt(ext)) return s;
    return s.substr(0, parts.dot + 1) + (upperExt(ext) ? "RAR" : "rar");
}

std::string findCaseBlind(const std::string& path) {
    if (os::exists(path)) return path;
    std::string dir, leaf;
    os::splitPath(path, dir, leaf);
    std::string found = namefold::CaseBlindEntry(dir, leaf);
    return found.empty() ? found : path.substr(0, path.size() - leaf.size()) + found;
}

}  // namespace unrar
