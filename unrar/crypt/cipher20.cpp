/*
 * Implements the RAR 2.0 block cipher. The constructor shuffles a fixed 256-byte substitution
 * table by the password, then encrypts the zero-padded password in 16-byte blocks, which also
 * updates the four key words. rounds runs the 32 Feistel rounds in either direction, and
 * substitute maps each byte of a word through the table. updateKeys XORs CRC table entries of a
 * block into the key words. decrypt feeds the ciphertext, not the plaintext, to updateKeys, so
 * each block's decryption depends on every earlier block.
 */
#include "cipher20.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "crc_table.h"
#include "le_bytes.h"
#include "secret.h"

namespace unrar::crypt {

namespace {

constexpr int kRounds = 32;
// RAR keeps at most 127 password bytes for this cipher.
constexpr std::size_t kMaxPassword = 127;

constexpr std::array<std::uint8_t, 256> kInitialTable = {
    215, 19,  149, 35,  73,  197, 192, 205, 249, 28,  16,  119, 48,  221, 2,   42,  232, 1,   177, 233, 14,  88,
    219, 25,  223, 195, 244, 90,  87,  239, 153, 137, 255, 199, 147, 70,  92,  66,  246, 13,  216, 40,  62,  29,
    217, 230, 86,  6,   71,  24,  171, 196, 101, 113, 218, 123, 93,  91,  163, 178, 202, 67,  44,  235, 107, 250,
    75,  234, 49,  167, 125, 211, 83,  114, 157, 144, 32,  193, 143, 36,  158, 124, 247, 187, 89,  214, 141, 47,
    121, 228, 61,  130, 213, 194, 174, 251, 97,  110, 54,  229, 115, 57,  152, 94,  105, 243, 212, 55,  209, 245,
    63,  11,  164, 200, 31,  156, 81,  176, 227, 21,  76,  99,  139, 188, 127, 17,  248, 51,  207, 120, 189, 210,
    8,   226, 41,  72,  183, 203, 135, 165, 166, 60,  98,  7,   122, 38,  155, 170, 69,  172, 252, 238, 39,  134,
    59,  128, 236, 27,  240, 80,  131, 3,   85,  206, 145, 79,  154, 142, 159, 220, 201, 133, 74,  64,  20,  129,
    224, 185, 138, 103, 173, 182, 43,  34,  254, 82,  198, 151, 231, 180, 58,  10,  118, 26,  102, 12,  50,  132,
    22,  191, 136, 111, 162, 179, 45,  4,   148, 108, 161, 56,  78,  126, 242, 222, 15,  175, 146, 23,  33,  241,
    181, 190, 77,  225, 0,   46,  169, 186, 68,  95,  237, 65,  53,  208, 253, 168, 9,   18,  100, 52,  116, 184,
    160, 96,  109, 37,  30,  106, 140, 104, 150, 5,   204, 117, 112, 84};

}  // namespace

Rar20Cipher::Rar20Cipher(std::string_view password)
    : table_(kInitialTable), key_{0xD3A3B879u, 0x3F6D12F7u, 0x7515A235u, 0xA4E7F123u} {
    const auto& crc = crcTable();
    // Zero-padded to whole blocks; the shuffle below may read one byte past an odd length.
    std::array<std::uint8_t, kMaxPassword + 1> psw{};
    const std::size_t size = std::min(password.size(), kMaxPassword);
    std::memcpy(psw.data(), password.data(), size);

    for (unsigned j = 0; j < 256; ++j)
        for (std::size_t i = 0; i < size; i += 2) {
            // For each pass j and each password byte pair, n1 and n2 are the low bytes of CRC
            // table entries. Swaps continue, with n1 stepping by one, until its low byte reaches
            // n2, so equal values swap nothing.
            unsigned n1 = static_cast<std::uint8_t>(crc[(psw[i] - j) & 0xff]);
            const unsigned n2 = static_cast<std::uint8_t>(crc[(psw[i + 1] + j) & 0xff]);
            for (unsigned k = 1; (n1 & 0xff) != n2; ++n1, ++k)
                std::swap(table_[n1 & 0xff], table_[(n1 + i + k) & 0xff]);
        }
    // The key words change after each block, so the final key state depends on every password
    // block. An empty password leaves the initial keys and the unshuffled table.
    for (std::size_t i = 0; i < size; i += 16) encryptBlock(psw.data() + i);
    wipeSecret(psw.data(), psw.size());
}

Rar20Cipher::~Rar20Cipher() {
    wipeSecret(table_.data(), table_.size());
    wipeSecret(key_.data(), sizeof key_);
}

std::uint32_t Rar20Cipher::substitute(std::uint32_t v) const {
    return std::uint32_t{table_[v & 0xff]} | std::uint32_t{table_[(v >> 8) & 0xff]} << 8 |
           std::uint32_t{table_[(v >> 16) & 0xff]} << 16 | std::uint32_t{table_[v >> 24]} << 24;
}

void Rar20Cipher::rounds(std::uint8_t block[16], bool reverse) {
    std::uint32_t a = load32le(block) ^ key_[0];
    std::uint32_t b = load32le(block + 4) ^ key_[1];
    std::uint32_t c = load32le(block + 8) ^ key_[2];
    std::uint32_t d = load32le(block + 12) ^ key_[3];
    for (int i = 0; i < kRounds; ++i) {
        // Decryption walks the round keys backwards: round i uses key_[(31-i)&3], the mirror of
        // encryption's order.
        const std::uint32_t k = key_[(reverse ? kRounds - 1 - i : i) & 3];
        const std::uint32_t ta = a ^ substitute((c + std::rotl(d, 11)) ^ k);
        const std::uint32_t tb = b ^ substitute((d ^ std::rotl(c, 17)) + k);
        a = c;
        b = d;
        c = ta;
        d = tb;
    }
    // The output halves are swapped, with c and d written before a and b. Because of this, the
    // same rounds run with reversed keys undo an encryption.
    store32le(block, c ^ key_[0]);
    store32le(block + 4, d ^ key_[1]);
    store32le(block + 8, a ^ key_[2]);
    store32le(block + 12, b ^ key_[3]);
}

void Rar20Cipher::updateKeys(const std::uint8_t block[16]) {
    const auto& crc = crcTable();
    for (int i = 0; i < 16; i += 4)
        for (int j = 0; j < 4; ++j) key_[j] ^= crc[block[i + j]];
}

void Rar20Cipher::encryptBlock(std::uint8_t block[16]) {
    rounds(block, false);
    updateKeys(block);
}

void Rar20Cipher::decrypt(std::uint8_t* data, std::size_t n) {
    for (std::size_t at = 0; at + 16 <= n; at += 16) {
        std::uint8_t cipherText[16];
        // The ciphertext is saved before the in-place decrypt overwrites it, because the key
        // update needs it. A trailing piece shorter than 16 bytes is left as it is.
        std::memcpy(cipherText, data + at, 16);
        rounds(data + at, true);
        updateKeys(cipherText);
    }
}

}  // namespace unrar::crypt
