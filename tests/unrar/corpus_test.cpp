// The real archives of the shared corpus: stored ones extract exactly as MANIFEST.jsonl expects,
// and every archive, whatever its method, is walked to its end without writing outside.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <variant>

#include "test_support.h"
#include "unrar.h"

using namespace rartest;
namespace fs = std::filesystem;

namespace {

// Just enough JSON for the manifest: objects, arrays, strings, numbers, null.
struct Json {
    std::variant<std::nullptr_t, double, std::string, std::vector<Json>, std::map<std::string, Json>> v;
    const Json& operator[](const std::string& k) const {
        static const Json none{};
        const auto* m = std::get_if<std::map<std::string, Json>>(&v);
        if (!m) return none;
        auto it = m->find(k);
        return it == m->end() ? none : it->second;
    }
    bool isNull() const { return std::holds_alternative<std::nullptr_t>(v); }
};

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

struct CorpusCase {
    std::string archive;
    std::string password;
    const Json* expect = nullptr;
    Json record;
};

std::vector<CorpusCase> loadManifest() {
    std::vector<CorpusCase> out;
    std::ifstream in(std::string(ZANDRI_CORPUS_DIR) + "/MANIFEST.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        CorpusCase c;
        c.record = JsonParser(line).parse();
        c.archive = std::get<std::string>(c.record["archive"].v);
        if (const auto* p = std::get_if<std::string>(&c.record["password"].v)) c.password = *p;
        out.push_back(std::move(c));
    }
    return out;
}

bool corpusPresent() { return fs::exists(std::string(ZANDRI_CORPUS_DIR) + "/MANIFEST.jsonl"); }

std::string corpusPath(const std::string& rel) { return std::string(ZANDRI_CORPUS_DIR) + "/" + rel; }

// Whether every entry is stored (listing only); encrypted ones count only when a password is known.
bool allStored(const std::string& archive, const std::string& password) {
    std::string name = archive;
    RAROpenArchiveData open{};
    open.ArcName = name.data();
    HANDLE h = RAROpenArchive(&open);
    if (!h) return false;
    std::string pw = password;
    if (!pw.empty()) RARSetPassword(h, pw.data());
    RARHeaderData header{};
    bool any = false, stored = true;
    int rc;
    while ((rc = RARReadHeader(h, &header)) == 0) {
        any = true;
        if (!(header.Flags & RHDF_DIRECTORY) && (header.Method != 0x30 || ((header.Flags & RHDF_ENCRYPTED) && password.empty())))
            stored = false;
        RARProcessFile(h, RAR_SKIP, nullptr, nullptr);
    }
    RARCloseArchive(h);
    return any && stored && rc == ERAR_END_ARCHIVE;
}

std::string crcHex(const std::string& data) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", libdeflate_crc32(0, data.data(), data.size()));
    return buf;
}

}  // namespace

TEST(Corpus, StoredArchivesExtractAsTheManifestExpects) {
    if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " << ZANDRI_CORPUS_DIR;
    int checked = 0;
    for (const CorpusCase& c : loadManifest()) {
        const Json& expect = c.record["expect"];
        if (expect.isNull() || !allStored(corpusPath(c.archive), c.password)) continue;
        SCOPED_TRACE(c.archive);
        TempDir dir;
        RunResult r = runArchive(corpusPath(c.archive), RAR_EXTRACT, dir.path(),
                                 c.password.empty() ? nullptr : c.password.c_str());
        EXPECT_EQ(r.endCode, ERAR_END_ARCHIVE);
        std::map<std::string, std::pair<std::uint64_t, std::string>> want, got;
        for (const Json& f : std::get<std::vector<Json>>(expect.v)) {
            const auto& t = std::get<std::vector<Json>>(f.v);
            want[std::get<std::string>(t[0].v)] = {static_cast<std::uint64_t>(std::get<double>(t[1].v)),
                                                   std::get<std::string>(t[2].v)};
        }
        // Links that would leave the target are refused; the oracles list regular files only.
        for (const auto& e : r.entries)
            if (e.code != ERAR_ECREATE || want.count(e.name)) {
                EXPECT_EQ(e.code, 0) << e.name;
            }
        for (const std::string& rel : listTree(dir.path())) {
            std::string full = dir / rel;
            if (rel.back() == '/' || fs::is_symlink(full)) continue;
            std::string data = readFile(full);
            got[rel] = {data.size(), crcHex(data)};
        }
        EXPECT_EQ(got, want);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(Corpus, EveryArchiveIsWalkedToItsEndWithoutWritingOutside) {
    if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " << ZANDRI_CORPUS_DIR;
    std::vector<std::string> archives;
    for (const auto& sub : {"rarfile", "libarchive"})
        for (const auto& f : fs::directory_iterator(corpusPath(sub))) {
            std::string ext = f.path().extension().string();
            if (ext == ".rar" || ext == ".sfx" || ext == ".r00" || ext == ".r01") archives.push_back(f.path().string());
        }
    std::sort(archives.begin(), archives.end());
    ASSERT_FALSE(archives.empty());
    for (const std::string& arc : archives) {
        SCOPED_TRACE(arc);
        TempDir root;
        std::string out = root / "out";
        fs::create_directory(out);
        RunResult listed = runArchive(arc, RAR_SKIP);
        RunResult tested = runArchive(arc, RAR_TEST, "", "password");
        RunResult extracted = runArchive(arc, RAR_EXTRACT, out, "password");
        for (const RunResult* r : {&listed, &tested, &extracted}) {
            if (r->openResult != 0) continue;
            EXPECT_NE(r->endCode, 0);
            for (const auto& e : r->entries)
                EXPECT_TRUE(e.code >= 0 && e.code <= ERAR_UNKNOWN) << e.name << " " << e.code;
        }
        EXPECT_EQ(listTree(root.path()).front(), "out/");
        for (const std::string& rel : listTree(root.path())) EXPECT_EQ(rel.rfind("out/", 0), 0u) << rel;
    }
}
