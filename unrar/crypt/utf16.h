// UTF-8 to UTF-16LE bytes, as the RAR 3.x key derivation hashes the password.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace unrar::crypt {

// Invalid sequences become U+FFFD, so a password is never silently shortened.
// spare: room for bytes the caller appends.
std::vector<std::uint8_t> utf8ToUtf16le(std::string_view text, std::size_t spare = 0);

}  // namespace unrar::crypt
