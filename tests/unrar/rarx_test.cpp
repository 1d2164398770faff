// The rarx front end as a user runs it: a later volume named, a wrong password (and where it was
// found), encrypted headers.
#include <gtest/gtest.h>
#include <openssl/opensslv.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "rar_writer.h"
#include "test_support.h"
#include "unwritable_dir.h"

using namespace rartest;

namespace {

struct Output {
    std::string text;  // stdout and stderr
    int status = -1;
};

// ENVIRONMENT: assignments put before the command, as a shell takes them.
Output rarx(const std::string& args, const std::string& environment = "") {
    Output out;
    FILE* p = popen((environment + " " + ZANDRI_RARX + " " + args + " 2>&1 </dev/null").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.text.append(buf, n);
    int status = pclose(p);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string shellWord(const std::string& path) { return "'" + path + "'"; }

class Rarx : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(Rarx, LaterVolumeListsTheWholeSet) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.volumeSize = 6;
    layout.entries = {{.name = "a.txt", .data = "0123456789"}, {.name = "b.txt", .data = "abcdef"}};
    auto volumes = writeArchive(dir / "set.rar", layout);
    ASSERT_EQ(volumes.size(), 3u);
    Output out = rarx("l " + shellWord(volumes[2]));
    EXPECT_EQ(out.status, 0) << out.text;
    // Size, the first part's CRC-32, name.
    EXPECT_EQ(out.text, "10\tb86f6b0f\ta.txt\n6\t9e83486d\tb.txt\n");
}

TEST_F(Rarx, WrongPasswordIsNamedAndItsCodeIsTheStatus) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "secret.txt", .data = "hidden", .password = "right"}, {.name = "plain.txt", .data = "x"}};
    std::string arc = writeArchive(dir / "t.rar", layout).front();
    Output out = rarx("t -p wrong " + shellWord(arc));
    EXPECT_EQ(out.status, ERAR_WRONG_PASSWORD);
    EXPECT_EQ(out.text, "FAILED\tsecret.txt\nrarx: " + arc + ": secret.txt: wrong password\nOK\tplain.txt\n");
}

// A target that cannot take the files is told once; the entries after it are not tried.
TEST_F(Rarx, TargetThatCannotBeWrittenEndsTheRunAtItsFirstEntry) {
    ArchiveLayout layout;
    layout.entries = {{.name = "a.txt", .data = "a"}, {.name = "b.txt", .data = "b"}, {.name = "c.txt", .data = "c"}};
    std::string arc = writeArchive(dir / "t.rar", layout).front();
    const std::string target = dir / "out";
    for (auto fault : {UnwritableDir::Fault::ReadOnly, UnwritableDir::Fault::NotAFolder}) {
        std::filesystem::create_directory(target);
        UnwritableDir unwritable(target, fault);
        if (!unwritable.ready()) continue;
        Output out = rarx("x " + shellWord(arc) + " " + shellWord(target));
        EXPECT_EQ(out.status, ERAR_ECREATE);
        EXPECT_EQ(out.text.rfind("FAILED\ta.txt\nrarx: " + arc + ": a.txt: cannot ", 0), 0u) << out.text;
        EXPECT_EQ(out.text.find("b.txt"), std::string::npos) << out.text;
    }
}

TEST_F(Rarx, EncryptedHeadersTakeThePasswordFirst) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.headerPassword = "right";
    layout.entries = {{.name = "a.txt", .data = "alpha"}};
    std::string arc = writeArchive(dir / "t.rar", layout).front();

    Output wrong = rarx("l -p wrong " + shellWord(arc));
    EXPECT_EQ(wrong.status, ERAR_WRONG_PASSWORD);
    // The first header after the signature and the encryption header is the one the password opens.
    EXPECT_EQ(wrong.text, "rarx: " + arc + ": header at offset 46: wrong password\n");

    Output right = rarx("x -p right " + shellWord(arc) + " " + shellWord(dir / "out"));
    EXPECT_EQ(right.status, 0) << right.text;
    EXPECT_EQ(right.text, "OK\ta.txt\n");
    EXPECT_EQ(readFile(dir / "out/a.txt"), "alpha");
}

// OpenSSL's library is loaded by the first encrypted entry, not with the program.
TEST_F(Rarx, LoadsTheCryptoLibraryOnlyForEncryptedData) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "plain.txt", .data = "open"}};
    const std::string plain = writeArchive(dir / "plain.rar", layout).front();
    layout.entries = {{.name = "secret.txt", .data = "hidden", .password = "right"}};
    const std::string locked = writeArchive(dir / "locked.rar", layout).front();

    // The loader names every library it maps.
    Output open = rarx("t " + shellWord(plain), "LD_DEBUG=files");
    EXPECT_EQ(open.status, 0) << open.text;
    EXPECT_EQ(open.text.find("libcrypto"), std::string::npos) << open.text;
    Output secret = rarx("t -p right " + shellWord(locked), "LD_DEBUG=files");
    EXPECT_EQ(secret.status, 0) << secret.text;
    EXPECT_NE(secret.text.find("libcrypto"), std::string::npos);
    EXPECT_NE(secret.text.find("OK\tsecret.txt"), std::string::npos) << secret.text;
}

// Without a usable libcrypto an encrypted entry fails with a code and the reason, and nothing is written.
TEST_F(Rarx, EncryptedDataWithoutTheCryptoLibraryFailsClearly) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "secret.txt", .data = "hidden", .password = "right"}};
    const std::string locked = writeArchive(dir / "locked.rar", layout).front();
    // The loader takes this folder's libcrypto first, and it is no library.
    writeFile(dir / ("libcrypto.so." + std::to_string(OPENSSL_SHLIB_VERSION)), "not a library");

    Output out = rarx("x -p right " + shellWord(locked) + " " + shellWord(dir / "out"),
                      "LD_LIBRARY_PATH=" + shellWord(dir.path()));
    EXPECT_EQ(out.status, ERAR_UNKNOWN) << out.text;
    EXPECT_NE(out.text.find("cannot load libcrypto"), std::string::npos) << out.text;
    EXPECT_FALSE(exists(dir / "out/secret.txt"));
}

}  // namespace
