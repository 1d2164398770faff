/*
 * Folds a UTF-8 name one code point at a time with ICU's simple case folding, copying malformed
 * byte sequences through unchanged.
 */
#include "case_fold.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace namefold {

std::string FoldCase(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        // U8_NEXT leaves c negative for a malformed sequence and still advances i past it. The
        // bytes from start to i are copied as they are.
        if (c < 0) {
            folded.append(name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
            continue;
        }
        std::uint8_t out[U8_MAX_LENGTH];
        std::int32_t n = 0;
        // Simple folding maps one code point to one, for example 'A' to 'a', so out's
        // U8_MAX_LENGTH bytes are enough.
        U8_APPEND_UNSAFE(out, n, u_foldCase(c, U_FOLD_CASE_DEFAULT));
        folded.append(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
    }
    return folded;
}

}  // namespace namefold
