// Encrypted archives of the corpus, opened through the C API with the right, the other, a wrong
// and no password.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corpus_checks.h"
#include "corpus_manifest.h"
#include "test_support.h"
#include "unrar.h"

namespace {

namespace fs = std::filesystem;
using rartest::corpusPath;
using rartest::crcHex;
using rartest::readFile;
using rartest::RunResult;

// The password is set once, before the first header, as a caller that knows it would.
RunResult run(const std::string& archive, int operation, const char* password, const std::string& dest = "") {
    RunResult r = rartest::runArchive(corpusPath(archive), operation, dest, password);
    EXPECT_EQ(r.openResult, 0) << archive;
    return r;
}

class EncryptedCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        ZANDRI_NEED_CORPUS();
    }
    std::string crcOf(const std::string& name) const { return crcHex(readFile(dest_ / name)); }
    rartest::TempDir dest_;
};

// What another password gives: RAR 5 stores a check value that tells it, RAR 1.5-4 cannot tell it
// from damage.
int otherPasswordCode(const std::string& archive) {
    return archive.find("rar5") != std::string::npos ? ERAR_WRONG_PASSWORD : ERAR_BAD_DATA;
}

// Archives with two passwords: d.txt takes "password2", the other encrypted entries "password".
bool twoPasswords(const std::string& archive) {
    return archive.find("rar4_encrypted.rar") != std::string::npos ||
           archive.find("rar5_encrypted.rar") != std::string::npos;
}

// The corpus's list of encrypted archives and their passwords, for those present.
std::vector<std::pair<std::string, std::string>> passwords() {
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream in(corpusPath("PASSWORDS.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string archive = line.substr(0, tab);
        if (!fs::exists(corpusPath(archive))) continue;
        out.emplace_back(archive, line.substr(tab + 1));
    }
    return out;
}

TEST_F(EncryptedCorpus, RightPasswordTestsEveryEntry) {
    auto list = passwords();
    ASSERT_FALSE(list.empty());
    for (const auto& [archive, password] : list) {
        RunResult r = run(archive, RAR_TEST, password.c_str());
        EXPECT_EQ(r.endCode, ERAR_END_ARCHIVE) << archive;
        EXPECT_FALSE(r.entries.empty()) << archive;
        for (const auto& e : r.entries) {
            bool otherPassword = twoPasswords(archive) && e.name == "d.txt";
            EXPECT_EQ(e.code, otherPassword ? otherPasswordCode(archive) : 0) << archive << ": " << e.name;
        }
    }
}

TEST_F(EncryptedCorpus, EachPasswordOpensOnlyItsOwnEntries) {
    for (const char* a : {"libarchive/test_read_format_rar4_encrypted.rar", "libarchive/test_read_format_rar5_encrypted.rar"}) {
        RunResult r = run(a, RAR_TEST, "password2");
        ASSERT_EQ(r.entries.size(), 4u) << a;
        for (const auto& e : r.entries) {
            // a.txt and c.txt are stored without encryption and pass whatever the password.
            bool fails = e.name == "b.txt";
            EXPECT_EQ(e.code, fails ? otherPasswordCode(a) : 0) << a << ": " << e.name;
        }
    }
}

TEST_F(EncryptedCorpus, ExtractsWhatTheOtherExtractorsAgreeOn) {
    RunResult r = run("libarchive/test_read_format_rar4_encrypted.rar", RAR_EXTRACT, "password", dest_.path());
    ASSERT_EQ(r.entries.size(), 4u);
    EXPECT_EQ(fs::file_size(dest_ / "a.txt"), 18u);
    EXPECT_EQ(crcOf("a.txt"), "ee5a6e55");
    EXPECT_EQ(crcOf("c.txt"), "949a3d35");
    EXPECT_FALSE(fs::exists(dest_ / "d.txt"));  // the other password's entry leaves nothing
}

TEST_F(EncryptedCorpus, Rar20CipherExtractsWhatTheOtherExtractorsAgreeOn) {
    RunResult r = run("rarfile/rar202-comment-psw.rar", RAR_EXTRACT, "password", dest_.path());
    ASSERT_EQ(r.entries.size(), 2u);
    for (const auto& e : r.entries) EXPECT_EQ(e.code, 0) << e.name;
    EXPECT_EQ(fs::file_size(dest_ / "FILE1.TXT"), 7u);
    EXPECT_EQ(crcOf("FILE1.TXT"), "7a197dba");
    EXPECT_EQ(crcOf("FILE2.TXT"), "785fc3e3");
}

TEST_F(EncryptedCorpus, WrongOrMissingPasswordFailsEachEntryAndWritesNothing) {
    const char* archives[] = {"libarchive/test_read_format_rar4_solid_encrypted.rar", "rarfile/rar5-psw.rar",
                              "rarfile/rar5-psw-blake.rar", "rarfile/rar202-comment-psw.rar"};
    int run_number = 0;
    for (const char* password : {static_cast<const char*>(nullptr), "wrong"}) {
        for (const char* a : archives) {
            std::string target = dest_ / std::to_string(run_number++);
            fs::create_directory(target);
            RunResult r = run(a, RAR_EXTRACT, password, target);
            ASSERT_FALSE(r.entries.empty()) << a;
            const int code = password ? otherPasswordCode(a) : ERAR_BAD_DATA;
            for (const auto& e : r.entries) EXPECT_EQ(e.code, code) << a << ": " << e.name;
            EXPECT_TRUE(fs::is_empty(target)) << a;
        }
    }
}

TEST_F(EncryptedCorpus, EncryptedHeadersNeedThePasswordBeforeTheFirstHeader) {
    for (const char* a : {"rarfile/rar3-comment-hpsw.rar", "rarfile/rar5-hpsw.rar"}) {
        for (const char* password : {static_cast<const char*>(nullptr), "wrong"}) {
            RunResult r = run(a, RAR_TEST, password);
            EXPECT_TRUE(r.entries.empty()) << a;
            EXPECT_EQ(r.endCode, password ? otherPasswordCode(a) : ERAR_BAD_DATA) << a;
        }
    }
}

// The flags announce them at open; the password then reads the headers from the first one on.
TEST_F(EncryptedCorpus, EncryptedHeadersAreAnnouncedAndReadAfterThePassword) {
    for (const char* a : {"rarfile/rar3-comment-hpsw.rar", "rarfile/rar5-hpsw.rar"}) {
        SCOPED_TRACE(a);
        for (const char* password : {"password", "wrong"}) {
            std::string name = corpusPath(a);
            std::vector<char> comment(65536);
            RAROpenArchiveData open{};
            open.ArcName = name.data();
            open.CmtBuf = comment.data();
            open.CmtBufSize = 65535;
            HANDLE h = RAROpenArchive(&open);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(open.Flags & RAR_ARCHIVE_ENCRYPTED_HEADERS, unsigned{RAR_ARCHIVE_ENCRYPTED_HEADERS});
            EXPECT_EQ(open.CmtState, 0u);
            RARSetPassword(h, const_cast<char*>(password));
            const bool right = std::string(password) == "password";
            EXPECT_EQ(RAROpenFirstVolume(h, &open), right ? 0 : otherPasswordCode(a));
            // The comment's data is encrypted too: it is announced, but not read.
            if (right && std::string(a).find("comment") != std::string::npos) {
                EXPECT_NE(open.Flags & RAR_ARCHIVE_COMMENT, 0u);
            }
            RARCloseArchive(h);
        }
    }
}

}  // namespace
