/*
 * Maps the library's result codes to English messages by a linear search of a fixed table; any
 * code not in the table gets a fallback text instead.
 */
#include "rararc.h"

namespace rararc {

namespace {
struct ErrorText {
    int code;
    const char* text;
};

constexpr ErrorText errorTexts[] = {
    {ERAR_END_ARCHIVE, "End of archive"},
    {ERAR_NO_MEMORY, "Not enough memory to initialize data structures"},
    {ERAR_BAD_DATA, "CRC error, data damaged"},
    {ERAR_BAD_ARCHIVE, "File is not valid RAR archive"},
    {ERAR_UNKNOWN_FORMAT, "Unknown comment format"},
    {ERAR_EOPEN, "File open error"},
    {ERAR_ECREATE, "File create error"},
    {ERAR_ECLOSE, "File close error"},
    {ERAR_EREAD, "Read error"},
    {ERAR_EWRITE, "Write error"},
    {ERAR_SMALL_BUF, "Buffer is too small for comment"},
    {ERAR_WRONG_PASSWORD, "Wrong password"},
};
}  // namespace

// The first row whose code matches wins, and the string is built from the row's text on each call.
std::string TRAR::GetErrorText(int Code) {
    for (const auto& e : errorTexts)
        if (e.code == Code) return e.text;
    return "Unknown error";
}

}  // namespace rararc
