/*
 * Reads one header's bytes at a volume offset in two steps. A first read, large enough to learn
 * the size through the format's HeaderSizeRule, is followed, when the header is longer, by a read
 * of exactly that size. For an encrypted header, the salt or IV prefix is read first. One 16-byte
 * block is decrypted to learn the size, then the whole padded header is read again from its start
 * and decrypted.
 */
#include "header_bytes.h"


namespace unrar {

Status headerStart(const VolumeFile& file, std::uint64_t pos) {
    // A header offset exactly at the volume's end is the normal end of the archive.
    if (pos == file.size()) return Fault::EndOfArchive;
    if (pos > file.size())
        return Status(Fault::BadData, "the data before it runs past it").at("end of volume", file.size());
    return {};
}

Status readPlainHeader(const VolumeFile& file, std::uint64_t pos, std::size_t atLeast, const HeaderSizeRule& sizeOf,
                    HeaderBytes& out) {
    // Most headers are short: one read usually gets the whole of it.
    constexpr std::size_t kFirstRead = 512;
    out.bytes.resize(kFirstRead);
    std::size_t got = file.read(pos, out.bytes.data(), out.bytes.size());
    if (got < atLeast) return Status(Fault::BadData, "header cut short");
    // The rule sees only the bytes got, at least atLeast of them.
    std::size_t size = sizeOf(out.bytes.data(), got);
    if (size == 0) return Status(Fault::BadData, "impossible header size");
    if (size > got) {
        out.bytes.resize(size);
        if (file.read(pos, out.bytes.data(), size) != size) return Status(Fault::BadData, "header cut short");
    }
    out.bytes.resize(size);
    out.end = pos + size;
    return {};
}

Status readEncryptedHeader(const VolumeFile& file, std::uint64_t pos, std::uint8_t* prefixOut, std::size_t prefix,
                        const CryptParams& params, HeaderDecryptor& decryptor, const HeaderSizeRule& sizeOf,
                        HeaderBytes& out) {
    const Status cut(Fault::BadData, "encrypted header cut short");
    // pos must not lie past the volume's size, or this subtraction wraps; readHeaderAt checks that
    // first through headerStart.
    if (file.size() - pos < prefix + 16) return cut;
    if (file.read(pos, prefixOut, prefix) != prefix) return cut;
    std::uint8_t first[16];
    if (file.read(pos + prefix, first, 16) != 16) return cut;
    if (Status s = decryptor.decrypt(params, first, 16); !s.ok()) return s;
    std::size_t size = sizeOf(first, 16);
    if (size == 0) return Status(Fault::BadData, "impossible header size (or wrong password)");
    // Rounds up to whole AES blocks. Example: a size of 37 gives 48.
    std::size_t padded = (size + 15) & ~std::size_t{15};
    out.bytes.resize(padded);
    // The first block is read again from the file and decrypted with the rest, rather than taken
    // from the probe.
    if (file.read(pos + prefix, out.bytes.data(), padded) != padded) return cut;
    if (Status s = decryptor.decrypt(params, out.bytes.data(), padded); !s.ok()) return s;
    out.bytes.resize(size);
    // The next header starts after the padding, not after the header's stated size.
    out.end = pos + prefix + padded;
    return {};
}

}  // namespace unrar
