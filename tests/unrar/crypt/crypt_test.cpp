#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "crypt/aes_cbc.h"
#include "crypt/cipher15.h"
#include "crypt/cipher20.h"
#include "crypt/decrypting_input.h"
#include "crypt/kdf30.h"
#include "crypt/key_cache.h"
#include "crypt/kdf50.h"
#include "crypt/utf16.h"

namespace {

using namespace unrar::crypt;

std::vector<std::uint8_t> hex(const std::string& s) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoul(s.substr(i, 2), nullptr, 16)));
    return out;
}

// Salt and check value of an entry that RAR 5 encrypted with "password".
const auto kRar50Salt = hex("7e982cdd1ae21c36c7a391da8d088a68");
const auto kRar50Check = hex("8151cff63649c16e186a220f");

TEST(Rar50Keys, PasswordCheckTellsRightFromWrong) {
    EXPECT_TRUE(passwordMatches(deriveRar50Keys("password", kRar50Salt.data(), 15), kRar50Check.data()));
    EXPECT_FALSE(passwordMatches(deriveRar50Keys("Password", kRar50Salt.data(), 15), kRar50Check.data()));
}

// The key and the checksum key are PBKDF2-HMAC-SHA256 of n and n+16 rounds.
TEST(Rar50Keys, KeysArePbkdf2OfTheirRoundCounts) {
    for (unsigned lg2 : {0u, 1u, 4u, 10u}) {
        auto keys = deriveRar50Keys("password", kRar50Salt.data(), lg2);
        std::array<std::uint8_t, 32> key{}, hashKey{};
        ASSERT_EQ(PKCS5_PBKDF2_HMAC("password", 8, kRar50Salt.data(), 16, 1 << lg2, EVP_sha256(), 32, key.data()), 1);
        ASSERT_EQ(PKCS5_PBKDF2_HMAC("password", 8, kRar50Salt.data(), 16, (1 << lg2) + 16, EVP_sha256(), 32,
                                    hashKey.data()),
                  1);
        EXPECT_EQ(keys.key, key) << lg2;
        EXPECT_EQ(keys.hashKey, hashKey) << lg2;
    }
}

TEST(Rar50Keys, CheckValueWithABrokenChecksumIsNotTrusted) {
    auto broken = kRar50Check;
    broken[0] ^= 1;  // the value no longer matches its own checksum
    EXPECT_TRUE(passwordMatches(deriveRar50Keys("wrong", kRar50Salt.data(), 15), broken.data()));
}

TEST(Rar50Keys, KeyedChecksumsDependOnTheKey) {
    auto a = deriveRar50Keys("password", kRar50Salt.data(), 1);
    auto b = deriveRar50Keys("other", kRar50Salt.data(), 1);
    EXPECT_NE(keyedCrc32(0x12345678, a.hashKey), keyedCrc32(0x12345678, b.hashKey));
    EXPECT_NE(keyedCrc32(0x12345678, a.hashKey), keyedCrc32(0x12345679, a.hashKey));
    std::uint8_t digest[32] = {1, 2, 3};
    EXPECT_NE(keyedBlake2(digest, a.hashKey), keyedBlake2(digest, b.hashKey));
}

// The first encrypted block header of a RAR 3 archive whose headers are encrypted with "password":
// it must decrypt to a sub-block header (type 0x7a, size 43) whose CRC-16 is 0x2097.
TEST(Rar30Key, DecryptsAnEncryptedHeader) {
    auto salt = hex("98d53ab99bc0847a");
    auto block = hex("d601be542470037a732129294097a217");
    Rar30Key k = deriveRar30Key("password", salt.data());
    AesCbcDecryptor aes(k.key.data(), k.key.size(), k.iv.data());
    aes.decrypt(block.data(), block.size());
    EXPECT_EQ(block[0], 0x97);
    EXPECT_EQ(block[1], 0x20);
    EXPECT_EQ(block[2], 0x7a);
    EXPECT_EQ(block[5], 43);
}

// Salts and last blocks of archives whose headers were encrypted with passwords of 1 to 16
// characters (published as password-recovery test vectors): each must decrypt to the end-of-archive
// header, CRC 0x3dc4, type 0x7b, flags 0x4000, size 7.
TEST(Rar30Key, DecryptsEndOfArchiveHeadersForPasswordsOfManyLengths) {
    struct Case {
        const char* password;
        const char* salt;
        const char* block;
    };
    const Case cases[] = {
        {"@", "7ce241baa2bd521b", "f2b26d76424efa351c728b321671d074"},
        {"ow", "ea0ea55ce549c8ab", "cf89099c620fcc244bdcbae55a616e76"},
        {"test", "b109105f5fe0b899", "d4f96690b1a8fe1f120b0290a85a2121"},
        {"7777777", "7e52d3eba9bad316", "f2fe986ed266c6617c48d04a429cf2e3"},
        {"twelve121212", "5fa43f823a60da63", "88c0840d0bd98844173d35f867558ec2"},
        {"Boustrophedon", "345f5f573a077ad7", "638e388817cc7851e313406fd77730b9"},
        {"subconsciousness", "4768100a172fa2b6", "48edcb5283ee2e4f0e8edb25d0d85eaa"},
    };
    const auto endOfArchive = hex("c43d7b00400700");
    for (const auto& c : cases) {
        auto salt = hex(c.salt);
        auto block = hex(c.block);
        Rar30Key k = deriveRar30Key(c.password, salt.data());
        AesCbcDecryptor(k.key.data(), k.key.size(), k.iv.data()).decrypt(block.data(), block.size());
        EXPECT_TRUE(std::equal(endOfArchive.begin(), endOfArchive.end(), block.begin())) << c.password;
    }
}

// Keys published by another independent implementation of the old derivation. The long password
// makes the old SHA-1 overwrite whole input blocks it hashes, which changes every later round.
TEST(Rar30Key, MatchesPublishedKeysForLongAndShortPasswords) {
    struct Case {
        const char* password;
        bool salted;
        const char* key;
        const char* iv;
    };
    const char* longPassword =
        "This password is deliberately long enough to trigger the RAR3 KDF buffer self-modification quirk";
    const Case cases[] = {
        {longPassword, true, "e982518821fe6683f5ecd915bbf5bcf1", "e0e627153e3823f4397a91900e2cdc17"},
        {longPassword, false, "875c15b56af42299d2c7f68326c97a97", "d4b98d87432c30c6eea635040037ae6a"},
        {"PASS", true, "b404433288409ee04a047dd57aa61c4e", "ecc3b1ed6b73dd0b78e88cfcbd1bfd17"},
    };
    const auto salt = hex("1122334455667788");
    for (const auto& c : cases) {
        Rar30Key k = deriveRar30Key(c.password, c.salted ? salt.data() : nullptr);
        EXPECT_EQ(std::vector<std::uint8_t>(k.key.begin(), k.key.end()), hex(c.key)) << c.password;
        EXPECT_EQ(std::vector<std::uint8_t>(k.iv.begin(), k.iv.end()), hex(c.iv)) << c.password;
    }
}

TEST(Rar30Key, SaltAndPasswordBothMatter) {
    auto salt = hex("98d53ab99bc0847a");
    auto other = hex("98d53ab99bc0847b");
    EXPECT_NE(deriveRar30Key("password", salt.data()).key, deriveRar30Key("password", other.data()).key);
    EXPECT_NE(deriveRar30Key("password", salt.data()).key, deriveRar30Key("passwore", salt.data()).key);
    EXPECT_NE(deriveRar30Key("password", nullptr).key, deriveRar30Key("password", salt.data()).key);
}

TEST(AesCbc, ChainContinuesAcrossCalls) {
    std::array<std::uint8_t, 32> key{};
    std::array<std::uint8_t, 16> iv{};
    std::vector<std::uint8_t> data(64, 0x5a);
    auto whole = data;
    AesCbcDecryptor(key.data(), 32, iv.data()).decrypt(whole.data(), whole.size());
    AesCbcDecryptor split(key.data(), 32, iv.data());
    split.decrypt(data.data(), 16);
    split.decrypt(data.data() + 16, 48);
    EXPECT_EQ(data, whole);
}

TEST(Rar15Cipher, IsItsOwnInverse) {
    std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 'r', 'a', 'r'};
    auto data = text;
    Rar15Cipher("password").apply(data.data(), data.size());
    EXPECT_NE(data, text);
    Rar15Cipher("password").apply(data.data(), data.size());
    EXPECT_EQ(data, text);
}

// The packed data of an entry that RAR 2.0 encrypted with "password", and its plain form (the
// start of a compressed block, then the cipher's zero padding).
const auto kRar20CipherText = hex("53e67d7e73ce062bbb04ed851c102af6bfab4c2d84e7358cd767352f8cc6bce7");
const auto kRar20PlainText = hex("080040000000000000cf75398750529fff16f765cd1000000000000000000000");

TEST(Rar20Cipher, DecryptsKnownCipherTextInOneGoOrBlockByBlock) {
    auto whole = kRar20CipherText;
    Rar20Cipher("password").decrypt(whole.data(), whole.size());
    EXPECT_EQ(whole, kRar20PlainText);

    // The key words follow the ciphertext, so a stream decrypted in pieces must give the same.
    auto split = kRar20CipherText;
    Rar20Cipher cipher("password");
    cipher.decrypt(split.data(), 16);
    cipher.decrypt(split.data() + 16, 16);
    EXPECT_EQ(split, kRar20PlainText);
}

// The session keeps the set-up cipher; it must follow a change of password and never be advanced
// by the entries that copy it.
TEST(Rar20Cipher, SessionCacheFollowsThePassword) {
    KeyCache cache;
    auto decrypt = [&](const char* password) {
        Rar20Cipher copy = cache.rar20(password);
        auto data = kRar20CipherText;
        copy.decrypt(data.data(), data.size());
        return data;
    };
    EXPECT_EQ(decrypt("password"), kRar20PlainText);
    EXPECT_EQ(decrypt("password"), kRar20PlainText);
    EXPECT_NE(decrypt("other"), kRar20PlainText);
    EXPECT_EQ(decrypt("password"), kRar20PlainText);
}

TEST(Rar20Cipher, OtherPasswordsGiveOtherText) {
    for (const char* password : {"Password", "passwor", "password1", ""}) {
        auto data = kRar20CipherText;
        Rar20Cipher(password).decrypt(data.data(), data.size());
        EXPECT_NE(data, kRar20PlainText) << password;
    }
}

TEST(Rar20Cipher, EncryptionIsUndoneByDecryption) {
    // A password longer than the 127 bytes the format keeps, and one of odd length.
    for (const std::string& password : {std::string(200, 'x'), std::string("odd")}) {
        std::vector<std::uint8_t> data(48);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
        auto original = data;
        Rar20Cipher enc(password);
        for (std::size_t at = 0; at < data.size(); at += 16) enc.encryptBlock(data.data() + at);
        EXPECT_NE(data, original);
        Rar20Cipher(password).decrypt(data.data(), data.size());
        EXPECT_EQ(data, original) << password.size();
    }
}

TEST(Utf16, EncodesPasswordsForTheOldKeyDerivation) {
    struct Case {
        std::string in;
        std::vector<std::uint8_t> out;
    };
    const Case cases[] = {
        {"ab", {'a', 0, 'b', 0}},
        {"\xc3\xa9", {0xe9, 0}},
        {"\xf0\x9f\x98\x80", {0x3d, 0xd8, 0x00, 0xde}},
        {"\xff", {0xfd, 0xff}},
        {"\xc3", {0xfd, 0xff}},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16le(c.in), c.out) << c.in;
}

// Reading ahead through a block cipher: only whole buffers of what the input can give without
// effects, and all of it once the input has ended.
TEST(BlockInput, ReadsAheadNoFurtherThanItsInputMay) {
    class Raw : public unrar::PackedInput {
    public:
        std::size_t read(std::uint8_t* dst, std::size_t n) override {
            std::size_t take = std::min(n, left);
            std::fill(dst, dst + take, 0x42);
            left -= take;
            quiet -= std::min<std::uint64_t>(quiet, take);
            return take;
        }
        std::uint64_t readableAhead() const override { return quiet; }
        std::size_t left = 300000;
        std::uint64_t quiet = 150000;
    };
    class Plain : public BlockDecryptor {
    public:
        void decrypt(std::uint8_t*, std::size_t) override {}
    };
    Raw raw;
    BlockInput in(raw, std::make_unique<Plain>());
    EXPECT_EQ(in.readableAhead(), 131072u);
    std::uint8_t buf[10];
    ASSERT_EQ(in.read(buf, sizeof buf), sizeof buf);
    EXPECT_EQ(in.readableAhead(), 65536u - 10 + 65536u);
    raw.quiet = UINT64_MAX;
    EXPECT_EQ(in.readableAhead(), UINT64_MAX);
    // At the end of the data nothing a read could do has effects.
    raw.quiet = 0;
    std::vector<std::uint8_t> rest(400000);
    EXPECT_EQ(in.read(rest.data(), rest.size()), 300000u - 10 - 300000u % 16);
    EXPECT_EQ(in.readableAhead(), UINT64_MAX);
}

}  // namespace
