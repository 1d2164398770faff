// Entry names: the packed Unicode form of RAR 1.5-4, OEM code page names, and UTF-8 cutting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace unrar {

// The name field of a RAR 1.5-4 file header whose LHD_UNICODE flag is set: either plain UTF-8
// (no zero byte) or the OEM name, a zero byte and the packed UTF-16 form.
std::string decodeUnicodeNameField(const std::uint8_t* field, std::size_t size);

// Names in an OEM code page (DOS, OS/2 and Windows hosts) become UTF-8 by code page 437; other
// hosts keep valid UTF-8 as it is.
std::string legacyNameToUtf8(std::string_view name, bool oemHost);

bool isValidUtf8(std::string_view text);

// Copies text into dst (size bytes, zero-terminated), cut at a character boundary.
void copyUtf8Cut(std::string_view text, char* dst, std::size_t size);

}  // namespace unrar
