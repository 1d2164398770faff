/*
 * Reads the corpus manifest, one JSON object per line, with a small recursive-descent parser and
 * turns each line into a CorpusCase of archive, optional password and whole record. expectedFiles
 * and filesBelow both build FileSums keyed by relative name with size and lowercase CRC-32, one
 * from a case's expect list and one from what an extraction left on disk, so the two maps compare
 * directly.
 */
#include "corpus_manifest.h"

#include <libdeflate.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace fs = std::filesystem;

namespace rartest {

namespace {

// Parses one value from p_ and leaves p_ just past it; s_ is a reference, so the string must
// outlive the parser, and reading past its end throws std::out_of_range from at().
class JsonParser {
public:
    explicit JsonParser(const std::string& s) : s_(s) {}
    Json parse() {
        ws();
        Json j;
        char c = s_.at(p_);
        if (c == '{') {
            std::map<std::string, Json> m;
            ++p_;
            ws();
            // A repeated key keeps the last value, since m[k] is assigned each time.
            while (s_.at(p_) != '}') {
                std::string k = str();
                ws();
                ++p_;  // ':'
                m[k] = parse();
                ws();
                if (s_.at(p_) == ',') ++p_, ws();
            }
            ++p_;
            j.v = std::move(m);
        } else if (c == '[') {
            std::vector<Json> a;
            ++p_;
            ws();
            while (s_.at(p_) != ']') {
                a.push_back(parse());
                ws();
                if (s_.at(p_) == ',') ++p_, ws();
            }
            ++p_;
            j.v = std::move(a);
        } else if (c == '"') {
            j.v = str();
        } else if (s_.compare(p_, 4, "null") == 0) {
            p_ += 4;
        } else if (s_.compare(p_, 4, "true") == 0 || s_.compare(p_, 5, "false") == 0) {
            p_ += s_[p_] == 't' ? 4 : 5;
        } else {
            std::size_t used = 0;
            // Anything else is read as a number: stod parses a 32-character window and used says
            // how far it got, so "420054," gives 420054 with used 6.
            j.v = std::stod(s_.substr(p_, 32), &used);
            p_ += used;
        }
        return j;
    }

private:
    void ws() {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    std::string str() {
        std::string out;
        ++p_;
        while (s_.at(p_) != '"') {
            char c = s_[p_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            char e = s_.at(p_++);
            if (e == 'u') {
                unsigned cp = static_cast<unsigned>(std::stoul(s_.substr(p_, 4), nullptr, 16));
                p_ += 4;
                if (cp >= 0xD800 && cp < 0xDC00 && s_.compare(p_, 2, "\\u") == 0) {
                    unsigned lo = static_cast<unsigned>(std::stoul(s_.substr(p_ + 2, 4), nullptr, 16));
                    p_ += 6;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                }
                utf8(out, cp);
            } else {
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e == 'f' ? '\f' : e;
            }
        }
        ++p_;
        return out;
    }
    // Encodes a code point as UTF-8 in one to four bytes; for example 0xE9, below 0x800, becomes
    // 0xC3 0xA9.
    static void utf8(std::string& o, unsigned c) {
        if (c < 0x80) {
            o += static_cast<char>(c);
        } else if (c < 0x800) {
            o += static_cast<char>(0xC0 | (c >> 6));
            o += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            o += static_cast<char>(0xE0 | (c >> 12));
            o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            o += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            o += static_cast<char>(0xF0 | (c >> 18));
            o += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            o += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    const std::string& s_;
    std::size_t p_ = 0;
};

}  // namespace

std::vector<CorpusCase> loadManifest() {
    std::vector<CorpusCase> out;
    std::ifstream in(std::string(ZANDRI_CORPUS_DIR) + "/MANIFEST.jsonl");
    std::string line;
    // Blank lines are skipped; a missing manifest gives an empty list.
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        CorpusCase c;
        c.record = JsonParser(line).parse();
        // A record without an archive string throws std::bad_variant_access; the password is kept
        // only when it is a string.
        c.archive = std::get<std::string>(c.record["archive"].v);
        if (const auto* p = std::get_if<std::string>(&c.record["password"].v)) c.password = *p;
        out.push_back(std::move(c));
    }
    return out;
}

bool corpusPresent() { return fs::exists(std::string(ZANDRI_CORPUS_DIR) + "/MANIFEST.jsonl"); }

std::string corpusPath(const std::string& rel) { return std::string(ZANDRI_CORPUS_DIR) + "/" + rel; }

std::string crcHex(const std::string& data) {
    char buf[9];
    // Seeding libdeflate_crc32 with 0 gives the plain CRC-32; eight lowercase hex digits plus the
    // terminator fill the nine bytes.
    std::snprintf(buf, sizeof buf, "%08x", libdeflate_crc32(0, data.data(), data.size()));
    return buf;
}


FileSums expectedFiles(const CorpusCase& c) {
    FileSums want;
    // Each item must be a [name, size, crc] array; the size arrives as a JSON double and is cast
    // to an integer.
    const auto* list = std::get_if<std::vector<Json>>(&c.record["expect"].v);
    if (!list) return want;
    for (const Json& f : *list) {
        const auto& t = std::get<std::vector<Json>>(f.v);
        want[std::get<std::string>(t[0].v)] = {static_cast<std::uint64_t>(std::get<double>(t[1].v)),
                                               std::get<std::string>(t[2].v)};
    }
    return want;
}

FileSums filesBelow(const std::string& dir) {
    FileSums got;
    for (const std::string& rel : listTree(dir)) {
        std::string full = dir + "/" + rel;
        // listTree marks real directories with a trailing slash; those and symbolic links are left
        // out, so only regular file contents are summed.
        if (rel.back() == '/' || fs::is_symlink(full)) continue;
        std::string data = readFile(full);
        got[rel] = {data.size(), crcHex(data)};
    }
    return got;
}

}  // namespace rartest
