#include "header_bytes.h"

#include "unrar.h"

namespace unrar {

int readPlainHeader(const VolumeFile& file, std::uint64_t pos, std::size_t atLeast, const HeaderSizeRule& sizeOf,
                    HeaderBytes& out) {
    // Most headers are short: one read usually gets the whole of it.
    constexpr std::size_t kFirstRead = 512;
    out.bytes.resize(kFirstRead);
    std::size_t got = file.read(pos, out.bytes.data(), out.bytes.size());
    if (got < atLeast) return ERAR_BAD_DATA;
    std::size_t size = sizeOf(out.bytes.data(), got);
    if (size == 0) return ERAR_BAD_DATA;
    if (size > got) {
        out.bytes.resize(size);
        if (file.read(pos, out.bytes.data(), size) != size) return ERAR_BAD_DATA;
    }
    out.bytes.resize(size);
    out.end = pos + size;
    return ERAR_SUCCESS;
}

int readEncryptedHeader(const VolumeFile& file, std::uint64_t pos, std::uint8_t* prefixOut, std::size_t prefix,
                        const CryptParams& params, HeaderDecryptor& decryptor, const HeaderSizeRule& sizeOf,
                        HeaderBytes& out) {
    if (file.size() - pos < prefix + 16) return ERAR_BAD_DATA;
    if (file.read(pos, prefixOut, prefix) != prefix) return ERAR_BAD_DATA;
    std::uint8_t first[16];
    if (file.read(pos + prefix, first, 16) != 16) return ERAR_BAD_DATA;
    if (int rc = decryptor.decrypt(params, first, 16); rc != ERAR_SUCCESS) return rc;
    std::size_t size = sizeOf(first, 16);
    if (size == 0) return ERAR_BAD_DATA;
    std::size_t padded = (size + 15) & ~std::size_t{15};
    out.bytes.resize(padded);
    if (file.read(pos + prefix, out.bytes.data(), padded) != padded) return ERAR_BAD_DATA;
    if (int rc = decryptor.decrypt(params, out.bytes.data(), padded); rc != ERAR_SUCCESS) return rc;
    out.bytes.resize(size);
    out.end = pos + prefix + padded;
    return ERAR_SUCCESS;
}

}  // namespace unrar
