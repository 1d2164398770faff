#include "volume_names.h"

#include <sys/stat.h>

#include <cctype>

#include "case_blind_entry.h"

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

}  // namespace

std::string nextVolumeName(const std::string& path, bool newNumbering) {
    std::size_t slash = path.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    bool hasExt = dot != std::string::npos && dot > nameStart;
    std::string s = path;
    if (newNumbering && hasExt) {
        std::size_t end = dot;
        std::size_t begin = end;
        while (begin > nameStart && std::isdigit(static_cast<unsigned char>(s[begin - 1]))) --begin;
        if (begin < end) {
            if (!increment(s, begin, end)) s = s.substr(0, begin) + '1' + s.substr(begin);
            return s;
        }
    }
    if (!hasExt) return s + ".r00";
    std::string ext = s.substr(dot + 1);
    bool upper = !ext.empty() && std::isupper(static_cast<unsigned char>(ext[0]));
    bool numbered = ext.size() == 3 && std::isalpha(static_cast<unsigned char>(ext[0])) &&
                    std::isdigit(static_cast<unsigned char>(ext[1])) &&
                    std::isdigit(static_cast<unsigned char>(ext[2]));
    if (!numbered) return s.substr(0, dot + 1) + (upper ? "R00" : "r00");
    std::size_t extStart = dot + 1;
    if (!increment(s, extStart + 1, extStart + 3)) {
        char& letter = s[extStart];
        // After .z99 there is no further name: a set of volumes never runs in a circle.
        if (letter == 'z' || letter == 'Z') return {};
        letter = static_cast<char>(letter + 1);
    }
    return s;
}

std::string findCaseBlind(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return path;
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return namefold::CaseBlindEntry("", path);
    std::string found = namefold::CaseBlindEntry(slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1));
    return found.empty() ? found : path.substr(0, slash + 1) + found;
}

}  // namespace unrar
