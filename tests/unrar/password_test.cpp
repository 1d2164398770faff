// Passwords on archives written for the case: RAR 5's check value tells a wrong password, and
// encrypted headers are announced at open and read once the password is set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

// Each test gets its own TempDir, `dir`, to write its archives into.
class PasswordTest : public ::testing::Test {
protected:
    TempDir dir;
};

// Opens the archive, sets the password (if any) and moves to the first volume: its code and the
// open record after it.
struct Start {
    // Stays -1 when RAROpenArchive gives no handle, because startAtFirstVolume then returns before
    // RAROpenFirstVolume is called.
    int code = -1;
    // The Flags that RAROpenArchive reported before any password was set; `open` is then filled
    // again by RAROpenFirstVolume, so the two can be compared.
    unsigned flagsAtOpen = 0;
    RAROpenArchiveData open{};
    // Filled only when CmtState is 1, with CmtSize bytes copied out of the local comment buffer.
    std::string comment;
};

Start startAtFirstVolume(const std::string& archive, const char* password) {
    Start s;
    // A local copy, because ArcName takes a non-const char* and the archive argument is const.
    std::string name = archive;
    std::vector<char> buf(65536);
    s.open.ArcName = name.data();
    s.open.OpenMode = RAR_OM_EXTRACT;
    s.open.CmtBuf = buf.data();
    // One less than the 65536 bytes of buf, so the library is told of less room than the buffer
    // has.
    s.open.CmtBufSize = 65535;
    HANDLE h = RAROpenArchive(&s.open);
    EXPECT_NE(h, nullptr) << archive;
    if (!h) return s;
    s.flagsAtOpen = s.open.Flags;
    // The password goes in between the two opens, so flagsAtOpen shows only what can be read
    // without it; with nullptr no password is set at all.
    if (password) RARSetPassword(h, const_cast<char*>(password));
    // The same record is handed in again, so Flags and OpenResult afterwards describe the first
    // volume as read with the password.
    s.code = RAROpenFirstVolume(h, &s.open);
    // Copied before RARCloseArchive and before buf goes out of scope, since CmtBuf points into
    // buf.
    if (s.open.CmtState == 1) s.comment.assign(buf.data(), s.open.CmtSize);
    RARCloseArchive(h);
    return s;
}

TEST_F(PasswordTest, Rar5CheckValueTellsAWrongPasswordFromDamage) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    // Only secret.txt has a password; plain.txt after it shows whether a failed first entry stops
    // the run.
    layout.entries = {{.name = "secret.txt", .data = "forty-two", .password = "right"},
                      {.name = "plain.txt", .data = "open"}};
    std::string arc = writeArchive(dir / "t.rar", layout).front();
    struct Case {
        const char* password;
        int code;
    };
    // With no password the entry fails as ERAR_BAD_DATA; only a password that fails the check
    // value gives ERAR_WRONG_PASSWORD.
    for (const Case& c : {Case{"right", ERAR_SUCCESS}, Case{"wrong", ERAR_WRONG_PASSWORD}, Case{nullptr, ERAR_BAD_DATA}}) {
        // A null char* cannot be streamed, so the no-password case is labelled "none".
        SCOPED_TRACE(c.password ? c.password : "none");
        // A fresh output folder for each case, so the exists check sees only this case's file.
        TempDir out;
        RunResult r = runArchive(arc, RAR_EXTRACT, out.path(), c.password);
        ASSERT_EQ(r.entries.size(), 2u);
        EXPECT_EQ(r.entries[0].flags & RHDF_ENCRYPTED, unsigned{RHDF_ENCRYPTED});
        EXPECT_EQ(r.entries[0].code, c.code);
        EXPECT_EQ(r.entries[1].code, 0);  // the run goes on after it
        // The file is on disk exactly when the entry succeeded: a refused or failed entry leaves
        // nothing behind.
        EXPECT_EQ(exists(out / "secret.txt"), c.code == ERAR_SUCCESS);
        if (c.code == ERAR_SUCCESS) {
            EXPECT_EQ(readFile(out / "secret.txt"), "forty-two");
        }
    }
}

// AES output comes in whole 16-byte blocks: under an encryption record, data of another length can
// only be plain, and its (unkeyed) checksum decides.
TEST_F(PasswordTest, Rar5EncryptionRecordOverDataThatIsNoAesOutputReadsAsPlain) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    // "not a block multiple" is 20 bytes, and 20 mod 16 is 4, so the first two entries read as
    // plain; the bad CRC fails the second; 32 bytes of blocks.bin make two whole blocks, so it
    // stays encrypted.
    layout.entries = {{.name = "plain.txt", .data = "not a block multiple", .encrypted = true},
                      {.name = "damaged.txt", .data = "not a block multiple", .encrypted = true, .badCrc = true},
                      {.name = "blocks.bin", .data = std::string(32, 'x'), .encrypted = true}};
    std::string arc = writeArchive(dir / "t.rar", layout).front();
    TempDir out;
    // No password is given, so blocks.bin cannot be decrypted.
    RunResult r = runArchive(arc, RAR_EXTRACT, out.path());
    ASSERT_EQ(r.entries.size(), 3u);
    // The flag is cleared for the entry that reads as plain, even though it carries an encryption
    // record.
    EXPECT_EQ(r.entries[0].flags & RHDF_ENCRYPTED, 0u);
    EXPECT_EQ(r.entries[0].code, 0);
    EXPECT_EQ(readFile(out / "plain.txt"), "not a block multiple");
    EXPECT_EQ(r.entries[1].code, ERAR_BAD_DATA);
    EXPECT_EQ(r.entries[2].flags & RHDF_ENCRYPTED, unsigned{RHDF_ENCRYPTED});
    EXPECT_EQ(r.entries[2].code, ERAR_BAD_DATA);
    // Neither the damaged entry nor the undecryptable one leaves a file.
    EXPECT_EQ(listTree(out.path()), std::vector<std::string>{"plain.txt"});
}

TEST_F(PasswordTest, EncryptedHeadersAreAnnouncedAndReadOnceThePasswordIsSet) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.headerPassword = "right";
    layout.comment = "hidden note";
    layout.entries = {{.name = "a.txt", .data = "alpha"}, {.name = "b.txt", .data = "beta"}};
    std::string arc = writeArchive(dir / "t.rar", layout).front();

    // Without a password only the encrypted-headers flag is visible; exact equality also shows
    // that the comment flag is absent and the comment state is 0.
    RunResult plain = runArchive(arc, RAR_SKIP);
    EXPECT_EQ(plain.archiveFlags, unsigned{RAR_ARCHIVE_ENCRYPTED_HEADERS});
    EXPECT_EQ(plain.commentState, 0u);

    struct Case {
        const char* password;
        int code;
    };
    // Each case opens a new handle through startAtFirstVolume, so a password from one case cannot
    // carry over to the next.
    for (const Case& c : {Case{nullptr, ERAR_BAD_DATA}, Case{"wrong", ERAR_WRONG_PASSWORD}, Case{"right", 0}}) {
        SCOPED_TRACE(c.password ? c.password : "none");
        Start s = startAtFirstVolume(arc, c.password);
        // The same for every case, because it is taken before the password is set.
        EXPECT_EQ(s.flagsAtOpen, unsigned{RAR_ARCHIVE_ENCRYPTED_HEADERS});
        EXPECT_EQ(s.code, c.code);
        // OpenResult in the record matches the code returned by RAROpenFirstVolume.
        EXPECT_EQ(s.open.OpenResult, static_cast<unsigned>(c.code));
        if (c.code == 0) {
            // Only with the right password do the comment flag and the comment text appear.
            EXPECT_EQ(s.open.Flags, unsigned{RAR_ARCHIVE_ENCRYPTED_HEADERS | RAR_ARCHIVE_COMMENT});
            EXPECT_EQ(s.comment, "hidden note");
        }
    }
    // A wrong password stops the run before any entry is listed, and the run ends with
    // ERAR_WRONG_PASSWORD, not ERAR_END_ARCHIVE.
    RunResult wrong = runArchive(arc, RAR_TEST, "", "wrong");
    EXPECT_TRUE(wrong.entries.empty());
    EXPECT_EQ(wrong.endCode, ERAR_WRONG_PASSWORD);

    TempDir out;
    RunResult right = runArchive(arc, RAR_EXTRACT, out.path(), "right");
    ASSERT_EQ(right.entries.size(), 2u);
    EXPECT_EQ(right.endCode, ERAR_END_ARCHIVE);
    EXPECT_EQ(readFile(out / "b.txt"), "beta");
}

// Headers that are encrypted hide which volume they are until the password is set.
TEST_F(PasswordTest, LaterVolumeWithEncryptedHeadersMovesToTheFirstWithThePassword) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.headerPassword = "right";
    // A 10-byte volume size with a 25-byte first entry; the assert below requires that this yields
    // three volumes.
    layout.volumeSize = 10;
    layout.entries = {{.name = "long.txt", .data = std::string(25, 'x')}, {.name = "short.txt", .data = "y"}};
    std::vector<std::string> vols = writeArchive(dir / "set.rar", layout);
    ASSERT_EQ(vols.size(), 3u);
    // Opens the last volume; with the password, RAROpenFirstVolume moves to the first one.
    Start s = startAtFirstVolume(vols[2], "right");
    // At open the volume flags are still hidden, so only the encrypted-headers flag shows.
    EXPECT_EQ(s.flagsAtOpen, unsigned{RAR_ARCHIVE_ENCRYPTED_HEADERS});
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.open.Flags,
              unsigned{RAR_ARCHIVE_ENCRYPTED_HEADERS | RAR_ARCHIVE_VOLUME | RAR_ARCHIVE_FIRST_VOLUME});

    // A second handle, opened without a comment buffer, reads the entries; starting from the last
    // volume, it must still see the whole set from the first.
    std::string name = vols[2];
    RAROpenArchiveData open{};
    open.ArcName = name.data();
    open.OpenMode = RAR_OM_EXTRACT;
    HANDLE h = RAROpenArchive(&open);
    ASSERT_NE(h, nullptr);
    RARSetPassword(h, const_cast<char*>("right"));
    ASSERT_EQ(RAROpenFirstVolume(h, &open), 0);
    TempDir out;
    std::string dest = out.path();
    RARHeaderData header{};
    std::vector<std::string> names;
    // The loop stops at the first nonzero return, whether it is the end of the archive or an
    // error; the name list below tells the two apart.
    while (RARReadHeader(h, &header) == 0) {
        names.push_back(header.FileName);
        EXPECT_EQ(RARProcessFile(h, RAR_EXTRACT, dest.data(), nullptr), 0) << header.FileName;
    }
    RARCloseArchive(h);
    EXPECT_EQ(names, (std::vector<std::string>{"long.txt", "short.txt"}));
    EXPECT_EQ(readFile(out / "long.txt"), std::string(25, 'x'));
}

// The password is checked before the entry is read, so a refused one can be replaced and the
// same entry extracted.
TEST_F(PasswordTest, CheckBeforeAnEntryLetsARefusedPasswordBeReplaced) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "plain.txt", .data = "open"}, {.name = "secret.txt", .data = "forty-two", .password = "right"}};
    std::string arc = writeArchive(dir / "t.rar", layout).front();
    HANDLE h = openArchive(arc, RAR_OM_EXTRACT);
    ASSERT_NE(h, nullptr);
    TempDir out;
    std::string dest = out.path();
    RARHeaderData header{};

    // The first entry is plain, so the check passes with no password set.
    ASSERT_EQ(RARReadHeader(h, &header), 0);
    EXPECT_EQ(RARCheckPassword(h), 0) << "nothing encrypted";
    EXPECT_EQ(RARProcessFile(h, RAR_EXTRACT, dest.data(), nullptr), 0);

    ASSERT_EQ(RARReadHeader(h, &header), 0);
    // The encrypted entry with no password is refused.
    EXPECT_EQ(RARCheckPassword(h), ERAR_WRONG_PASSWORD) << "none set";
    RARSetPassword(h, const_cast<char*>("wrong"));
    EXPECT_EQ(RARCheckPassword(h), ERAR_WRONG_PASSWORD);
    // A refused check leaves this text for RARLastMessage.
    EXPECT_STREQ(RARLastMessage(h), "wrong password");
    RARSetPassword(h, const_cast<char*>("right"));
    // No new RARReadHeader is called: after a refusal, the same header can be extracted once the
    // password is replaced.
    EXPECT_EQ(RARCheckPassword(h), 0);
    EXPECT_EQ(RARProcessFile(h, RAR_EXTRACT, dest.data(), nullptr), 0);
    EXPECT_EQ(RARReadHeader(h, &header), ERAR_END_ARCHIVE);
    RARCloseArchive(h);
    EXPECT_EQ(readFile(out / "secret.txt"), "forty-two");
}

TEST_F(PasswordTest, CheckOfEncryptedHeadersBeforeTheFirstVolumeIsRead) {
    std::string arc = writeArchive(dir / "t.rar", {.format = Format::Rar5,
                                                   .entries = {{.name = "a.txt", .data = "alpha"}},
                                                   .headerPassword = "right"})
                          .front();
    HANDLE h = openArchive(arc, RAR_OM_EXTRACT);
    ASSERT_NE(h, nullptr);
    // The check works right after opening, against the encrypted headers, before
    // RAROpenFirstVolume is called.
    EXPECT_EQ(RARCheckPassword(h), ERAR_WRONG_PASSWORD);
    RARSetPassword(h, const_cast<char*>("wrong"));
    EXPECT_EQ(RARCheckPassword(h), ERAR_WRONG_PASSWORD);
    RARSetPassword(h, const_cast<char*>("right"));
    EXPECT_EQ(RARCheckPassword(h), 0);
    RAROpenArchiveData first{};
    // A zeroed record is passed in; the handle already names the archive.
    EXPECT_EQ(RAROpenFirstVolume(h, &first), 0);
    RARHeaderData header{};
    // With the right password set, the first entry's header can be read.
    EXPECT_EQ(RARReadHeader(h, &header), 0);
    EXPECT_STREQ(header.FileName, "a.txt");
    RARCloseArchive(h);
}

// RAR 1.5-4 keep no check value: any password passes the check, and only no password fails it.
TEST_F(PasswordTest, CheckCannotTellAWrongPasswordOfRar4) {
    ArchiveLayout layout;
    // No format is set, so the writer's default is used.
    layout.entries = {{.name = "a.txt", .data = "0123456789abcdef", .encrypted = true}};
    std::string arc = writeArchive(dir / "t.rar", layout).front();
    HANDLE h = openArchive(arc, RAR_OM_EXTRACT);
    ASSERT_NE(h, nullptr);
    RARHeaderData header{};
    ASSERT_EQ(RARReadHeader(h, &header), 0);
    // With no password set, the check fails even here.
    EXPECT_EQ(RARCheckPassword(h), ERAR_WRONG_PASSWORD);
    RARSetPassword(h, const_cast<char*>("anything"));
    // Any password passes the check for this archive.
    EXPECT_EQ(RARCheckPassword(h), 0);
    RARCloseArchive(h);
}

}  // namespace
