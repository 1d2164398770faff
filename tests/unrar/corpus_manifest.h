// The shared corpus as the library's tests see it: MANIFEST.jsonl read into cases, the files an
// oracle expects, and what an extraction left in a directory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rartest {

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

struct CorpusCase {
    std::string archive;
    std::string password;
    Json record;
};

bool corpusPresent();
std::string corpusPath(const std::string& rel);
std::vector<CorpusCase> loadManifest();
std::string crcHex(const std::string& data);

// name -> (size, crc32 as 8 hex digits)
using FileList = std::map<std::string, std::pair<std::uint64_t, std::string>>;
// The regular files of a manifest's "expect" list.
FileList expectedFiles(const Json& expect);
// The regular files below root (not directories, not links).
FileList extractedFiles(const std::string& root);

}  // namespace rartest
