/*
 * Writes rarx's diagnostics to standard error, with the archive name and the message both passed
 * through terminalSafe. It also maps each library code to a short text, used by fail and open when
 * the library has no message of its own. Any unlisted code falls to "unknown error".
 */
#include "messages.h"

#include <cstdio>

#include "terminal_text.h"
#include "unrar.h"

namespace rarx {

void report(std::string_view archive, std::string_view message) {
    std::fflush(stdout);
    std::fprintf(stderr, "rarx: %s: %s\n", terminalSafe(archive).c_str(), terminalSafe(message).c_str());
}

void reportProgram(std::string_view message) {
    std::fflush(stdout);
    std::fprintf(stderr, "rarx: %s\n", terminalSafe(message).c_str());
}

const char* codeText(int code) {
    switch (code) {
        case ERAR_END_ARCHIVE: return "end of archive";
        case ERAR_NO_MEMORY: return "not enough memory";
        case ERAR_BAD_DATA: return "bad data";
        case ERAR_BAD_ARCHIVE: return "not a RAR archive";
        case ERAR_UNKNOWN_FORMAT: return "unknown format";
        case ERAR_EOPEN: return "cannot open volume";
        case ERAR_ECREATE: return "cannot create";
        case ERAR_ECLOSE: return "cannot close";
        case ERAR_EREAD: return "read error";
        case ERAR_EWRITE: return "write error";
        case ERAR_SMALL_BUF: return "buffer too small";
        case ERAR_WRONG_PASSWORD: return "wrong password";
        case ERAR_EXISTS: return "exists, not replaced";
        default: return "unknown error";
    }
}

}  // namespace rarx
