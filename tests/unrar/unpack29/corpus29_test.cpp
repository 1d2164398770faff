// The RAR 3.x and 4.x archives of the shared corpus: every one the oracles agree on extracts
// exactly through the C API, solid ones included, testing agrees, and the packed archive and
// entry comments read as rarfile's header dumps show them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "corpus_checks.h"
#include "corpus_manifest.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;
namespace fs = std::filesystem;

namespace {

// Whether every packed entry of the archive is of unpack version 2.9 (and there is one).
bool packedWith29(const std::string& archive, const std::string& password) {
    // A skip pass reads only the headers. An empty password is passed as nullptr.
    RunResult r = runArchive(archive, RAR_SKIP, "", password.empty() ? nullptr : password.c_str());
    bool any = false, other = false;
    for (const EntryResult& e : r.entries)
        if (!(e.flags & RHDF_DIRECTORY) && e.method != 0x30) (e.unpackVersion == 29 ? any : other) = true;
    // The listing must also reach ERAR_END_ARCHIVE, so an archive that fails while being listed is
    // left out.
    return any && !other && r.endCode == ERAR_END_ARCHIVE;
}

TEST(Corpus29, ArchivesExtractAndTestAsTheManifestExpects) {
    ZANDRI_NEED_CORPUS();
    int checked = 0;
    bool sawSolid = false;
    for (const CorpusCase& c : loadManifest()) {
        const Json& expect = c.record["expect"];
        std::string archive = corpusPath(c.archive);
        // Manifest records without an expectation, and archives that are not wholly 2.9, are
        // skipped.
        if (expect.isNull() || !packedWith29(archive, c.password)) continue;
        SCOPED_TRACE(c.archive);
        RunResult extracted = expectExtractsAsManifest(c);
        // sawSolid is collected across all archives, so a single solid entry anywhere in the
        // corpus is enough.
        for (const auto& e : extracted.entries) sawSolid = sawSolid || (e.flags & RHDF_SOLID);

        // Test mode over the same archive must reach the end and give code 0 for every entry.
        RunResult tested = runArchive(archive, RAR_TEST, "", passwordOf(c));
        EXPECT_EQ(tested.endCode, ERAR_END_ARCHIVE);
        for (const auto& e : tested.entries) EXPECT_EQ(e.code, 0) << e.name;
        ++checked;
    }
    // Both checks guard against a corpus filter that quietly checks nothing.
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(sawSolid) << "no solid RAR 3.x archive was checked";
}

TEST(Corpus29, SolidEntryAfterASkippedOneExtracts) {
    ZANDRI_NEED_CORPUS();
    std::string archive = corpusPath("rarfile/rar3-solid.rar");
    RAROpenArchiveData open{};
    open.ArcName = archive.data();
    open.OpenMode = RAR_OM_EXTRACT;
    HANDLE h = RAROpenArchive(&open);
    ASSERT_NE(h, nullptr);
    TempDir dir;
    std::string dest = dir.path();
    RARHeaderData header{};
    ASSERT_EQ(RARReadHeader(h, &header), 0);
    ASSERT_EQ(std::string(header.FileName), "stest1.txt");
    // The first entry is only skipped. The second entry is solid and reads back into data the
    // first one produced, so extracting it checks that skipping still keeps that data available.
    EXPECT_EQ(RARProcessFile(h, RAR_SKIP, nullptr, nullptr), 0);
    ASSERT_EQ(RARReadHeader(h, &header), 0);
    EXPECT_TRUE(header.Flags & RHDF_SOLID);
    EXPECT_EQ(RARProcessFile(h, RAR_EXTRACT, dest.data(), nullptr), 0);
    RARCloseArchive(h);
    // The directory must hold exactly this one file, with its size and checksum.
    FileSums want{{"stest2.txt", {2048, "c5b7e6a2"}}};
    EXPECT_EQ(filesBelow(dir.path()), want);
}

// A Python string literal as rarfile's dumps write comments: '...' with backslash escapes.
std::string unrepr(const std::string& s) {
    // Drops the surrounding quotes, then undoes \xHH, \n, \t and \r. Any other escaped character
    // stands for itself. For example 'a\x41\\' becomes a, A, backslash.
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        char e = s[++i];
        if (e == 'x') {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        }
    }
    return out;
}

// archive stays empty when the dump shows no archive comment. Each file header gets one slot,
// which stays empty when that file has no comment.
struct DumpedComments {
    std::optional<std::string> archive;
    std::vector<std::optional<std::string>> entries;  // one per file header, in order
};

// A "FILE:" line opens a new entry slot. An indented comment= line belongs to the open file, or to
// the archive when no file is open. Any other unindented line closes the file section.
DumpedComments readDump(const std::string& path) {
    DumpedComments d;
    std::ifstream in(path);
    std::string line;
    bool inFile = false;
    while (std::getline(in, line)) {
        if (line.rfind("FILE:", 0) == 0) {
            inFile = true;
            d.entries.emplace_back();
        } else if (line.rfind("  comment=", 0) == 0) {
            // substr(10) strips the two spaces and "comment=" (2 + 8 characters).
            std::string text = unrepr(line.substr(10));
            (inFile ? d.entries.back() : d.archive) = text;
        } else if (line.rfind("  ", 0) != 0) {
            inFile = false;
        }
    }
    return d;
}

TEST(Corpus29, PackedCommentsReadAsTheHeaderDumpsShowThem) {
    ZANDRI_NEED_CORPUS();
    std::map<std::string, std::string> passwords;
    for (const CorpusCase& c : loadManifest()) passwords[c.archive] = c.password;
    int checked = 0;
    for (const auto& f : fs::directory_iterator(corpusPath("rarfile"))) {
        std::string name = f.path().filename().string();
        // Archives with encrypted headers ask for their password while opening: not this test.
        if (name.rfind("rar3-comment", 0) != 0 || f.path().extension() != ".exp" || name.find("hpsw") != std::string::npos)
            continue;
        // Removing the 4 characters of ".exp" gives the path of the archive next to the dump.
        std::string archive = f.path().string().substr(0, f.path().string().size() - 4);
        SCOPED_TRACE(name);
        DumpedComments want = readDump(f.path().string());

        std::vector<char> buf(65536);
        RAROpenArchiveData open{};
        open.ArcName = archive.data();
        open.OpenMode = RAR_OM_LIST;
        open.CmtBuf = buf.data();
        // One byte of the buffer is held back from the library.
        open.CmtBufSize = static_cast<unsigned>(buf.size() - 1);
        // The manifest names archives from the corpus root. operator[] yields an empty password
        // for archives it does not list.
        std::string password = passwords["rarfile/" + fs::path(archive).filename().string()];
        HANDLE h = RAROpenArchive(&open);
        ASSERT_NE(h, nullptr);
        if (want.archive) {
            EXPECT_EQ(open.CmtState, 1u);
            // The comparison stops at CmtSize or at the first NUL, whichever comes first, so a
            // terminating NUL counted in CmtSize does not break the match.
            EXPECT_EQ(std::string(buf.data(), strnlen(buf.data(), open.CmtSize)), *want.archive);
        }
        // The password is set before the first header is read.
        if (!password.empty()) RARSetPassword(h, password.data());
        RARHeaderData header{};
        header.CmtBuf = buf.data();
        header.CmtBufSize = static_cast<unsigned>(buf.size() - 1);
        std::size_t index = 0;
        while (RARReadHeader(h, &header) == 0) {
            // Stops the test if the archive has more file headers than the dump lists.
            ASSERT_LT(index, want.entries.size());
            if (want.entries[index]) {
                EXPECT_EQ(header.CmtState, 1u) << header.FileName;
                EXPECT_EQ(std::string(buf.data(), strnlen(buf.data(), header.CmtSize)), *want.entries[index])
                    << header.FileName;
            }
            ++index;
            // The entry is skipped so that the next RARReadHeader moves on to the following
            // header.
            RARProcessFile(h, RAR_SKIP, nullptr, nullptr);
        }
        EXPECT_EQ(index, want.entries.size());
        RARCloseArchive(h);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
