/*
 * Copies the bytes up to the first NUL, writing CR LF for each line break, then converts the
 * result with OemText.
 */
#include "info_text.h"

#include "oem_text.h"

std::string InfoText(const std::string& bytes) {
    std::string lines;
    lines.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        if (bytes[i] == '\r') {
            // A CR followed by LF yields a single break, not two.
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines += "\r\n";
        } else if (bytes[i] == '\n') {
            lines += "\r\n";
        } else {
            lines += bytes[i];
        }
    }
    return vcl::OemText(lines);
}
