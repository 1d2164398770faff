#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "crypt/aes_cbc.h"
#include "crypt/cipher15.h"
#include "crypt/kdf30.h"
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

}  // namespace
