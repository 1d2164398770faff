/*
 * Judges entry names and link targets on their components. split breaks the text at either slash
 * or backslash, and both checks walk the parts it returns.
 */
#include "safe_path.h"

#include <cctype>

namespace unrar {

namespace {

// Returns one more part than there are separators: "/a//b" gives "", "a", "", "b", so leading or
// doubled separators show up as empty parts.
std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == '/' || c == '\\') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// Looks only at the first two characters: a letter and then a colon, as in "C:".
bool hasDrive(std::string_view s) {
    return s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
}

}  // namespace

Status safeComponents(std::string_view name, std::vector<std::string>& out) {
    out.clear();
    // "C:\x\y" loses "C:" here, and its leading backslash is dropped below as an empty part.
    if (hasDrive(name)) name.remove_prefix(2);
    for (std::string& part : split(name)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return Status(Fault::Create, "refused: \"..\" in the name leads out of the destination");
        if (part.find('\0') != std::string::npos) return Status(Fault::Create, "refused: the name holds a zero byte");
        out.push_back(std::move(part));
    }
    if (out.empty()) return Status(Fault::Create, "refused: the name names no file");
    return {};
}

bool linkStaysInside(std::size_t linkDepth, std::string_view target) {
    if (target.empty() || target[0] == '/' || target[0] == '\\' || hasDrive(target)) return false;
    if (target.find('\0') != std::string_view::npos) return false;
    bool descending = false;
    std::size_t up = 0;
    for (const std::string& part : split(target)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." after a named part is refused. With depth 1, "../x" passes, while "../../x"
            // and "x/../y" do not.
            if (descending || ++up > linkDepth) return false;
        } else {
            descending = true;
        }
    }
    return true;
}

}  // namespace unrar
