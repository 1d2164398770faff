// The corpus manifest (MANIFEST.jsonl): what two independent extractors got from each archive.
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
    std::string archive;   // below the corpus folder
    std::string password;  // "" for none
    Json record;           // the whole manifest line
};

std::vector<CorpusCase> loadManifest();
bool corpusPresent();
std::string corpusPath(const std::string& rel);
std::string crcHex(const std::string& data);

// Regular files by relative name: size and CRC-32 as 8 hex digits.
using FileSums = std::map<std::string, std::pair<std::uint64_t, std::string>>;
// The case's `expect` list; empty when it has none.
FileSums expectedFiles(const CorpusCase& c);
// Every regular file below dir (links and directories left out).
FileSums filesBelow(const std::string& dir);

}  // namespace rartest
