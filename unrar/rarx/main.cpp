// rarx l|t|x [-p [password]] [-mt N] ARCHIVE [DIR], rarx --help: lists, tests or extracts an
// archive through the library's C API, from the first volume of its set whichever volume is named.
// One line per entry on stdout, errors on stderr ("rarx: a.rar: a.txt: CRC-32 mismatch"); the exit
// status is 0 when everything succeeded, else the library code of the first failure (2 for a usage
// error). Encrypted headers without -p ask for the password as -p alone does. -mt N: the threads
// the library may decode with (its ZANDRI_UNRAR_THREADS setting).
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "unrar.h"

namespace {

// What a code means, for when there is no handle to say more.
const char* errorText(int code) {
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
        default: return "unknown error";
    }
}

// Entry lines go to stdout, messages to stderr: flushing first keeps them in order when both are
// one pipe.
void report(const char* archive, const char* message) {
    std::fflush(stdout);
    std::fprintf(stderr, "rarx: %s: %s\n", archive, message);
}

// The handle's own message, or the code's meaning when it has none.
void report(const char* archive, HANDLE h, int code) {
    const char* message = RARLastMessage(h);
    report(archive, *message ? message : errorText(code));
}

constexpr const char* kUsage = "usage: rarx l|t|x [-p [password]] [-mt N] ARCHIVE [DIR]\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int help() {
    std::fputs(kUsage, stdout);
    std::fputs("\n"
               "  l   list the entries: size, CRC-32 and name\n"
               "  t   test every entry\n"
               "  x   extract every entry below DIR (default: the current directory)\n"
               "  -p  the password; without a value it is asked for on the terminal, as it is for\n"
               "      encrypted headers when -p is not given\n"
               "  -mt N  the threads that decode RAR 5 data, 1 or more (the library uses at most 2;\n"
               "      default: ZANDRI_UNRAR_THREADS, else 2 on a machine of more than one core)\n"
               "ARCHIVE may name any volume of a set: the run starts at the set's first volume.\n"
               "\n"
               "Exit status: 0, or the library's code of the first failure (2: usage).\n"
               "\n"
               "With a password, each RAR 5 encrypted entry that has a salt of its own costs a key\n"
               "derivation of up to 2^24 rounds, some 10-20 s of CPU for each; an archive can ask\n"
               "for that on every entry, so such a run may take minutes. Ctrl-C stops it.\n",
               stdout);
    return 0;
}

std::string promptPassword() {
    FILE* tty = std::fopen("/dev/tty", "r+");
    FILE* in = tty ? tty : stdin;
    std::fputs("Password: ", tty ? tty : stderr);
    std::fflush(tty ? tty : stderr);
    termios saved{};
    bool restore = tcgetattr(fileno(in), &saved) == 0;
    if (restore) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fileno(in), TCSAFLUSH, &quiet);
    }
    std::string password;
    for (int c; (c = std::fgetc(in)) != EOF && c != '\n';) password += static_cast<char>(c);
    if (restore) tcsetattr(fileno(in), TCSAFLUSH, &saved);
    std::fputc('\n', tty ? tty : stderr);
    if (tty) std::fclose(tty);
    return password;
}

// A thread count: 1 to 64.
bool threadCount(const char* s) {
    char* end = nullptr;
    long n = std::strtol(s, &end, 10);
    return end != s && *end == '\0' && n >= 1 && n <= 64;
}

bool isFile(const char* path) {
    struct stat st {};
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return help();
    if (argc < 3) return usage();
    std::string command = argv[1];
    if (command != "l" && command != "t" && command != "x") return usage();
    std::vector<char*> positional;
    std::string password;
    bool havePassword = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], "-p", 2) == 0 && positional.empty()) {
            havePassword = true;
            if (argv[i][2] != '\0') {
                password = argv[i] + 2;
            } else if (i + 1 < argc && !isFile(argv[i + 1])) {
                password = argv[++i];
            } else {
                password = promptPassword();
            }
        } else if (std::strncmp(argv[i], "-mt", 3) == 0 && positional.empty()) {
            const char* n = argv[i][3] != '\0' ? argv[i] + 3 : i + 1 < argc ? argv[++i] : "";
            if (!threadCount(n)) return usage();
            setenv("ZANDRI_UNRAR_THREADS", n, 1);
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (positional.empty() || positional.size() > 2 || (positional.size() == 2 && command != "x")) return usage();
    char* destPath = positional.size() == 2 ? positional[1] : nullptr;
    // Ctrl-C, a closed terminal or a logout leave no partial file behind.
    if (command == "x") RARRemovePartialFilesOnSignals();

    RAROpenArchiveData open{};
    open.ArcName = positional[0];
    open.OpenMode = command == "l" ? RAR_OM_LIST : RAR_OM_EXTRACT;
    HANDLE h = RAROpenArchive(&open);
    if (!h) {
        report(positional[0], errorText(static_cast<int>(open.OpenResult)));
        return static_cast<int>(open.OpenResult);
    }
    bool encryptedHeaders = open.Flags & RAR_ARCHIVE_ENCRYPTED_HEADERS;
    if (encryptedHeaders && !havePassword) {
        password = promptPassword();
        havePassword = true;
    }
    if (havePassword) RARSetPassword(h, password.data());
    // A later volume starts the set from its first one, as encrypted headers must be read from it.
    bool laterVolume = (open.Flags & RAR_ARCHIVE_VOLUME) && !(open.Flags & RAR_ARCHIVE_FIRST_VOLUME);
    if (encryptedHeaders || laterVolume) {
        int rc = RAROpenFirstVolume(h, &open);
        if (rc != ERAR_SUCCESS) {
            report(positional[0], h, rc);
            RARCloseArchive(h);
            return rc;
        }
    }

    int status = 0;
    RARHeaderData header{};
    int rc;
    while ((rc = RARReadHeader(h, &header)) == ERAR_SUCCESS) {
        unsigned long long size = (static_cast<unsigned long long>(header.UnpSizeHigh) << 32) | header.UnpSize;
        bool dir = header.Flags & RHDF_DIRECTORY;
        int done;
        if (command == "l") {
            std::printf("%llu\t%08x\t%s%s\n", size, header.FileCRC, header.FileName, dir ? "/" : "");
            done = RARProcessFile(h, RAR_SKIP, nullptr, nullptr);
        } else {
            done = RARProcessFile(h, command == "x" ? RAR_EXTRACT : RAR_TEST, destPath, nullptr);
            std::printf("%s\t%s\n", done == ERAR_SUCCESS ? "OK" : "FAILED", header.FileName);
        }
        if (done != ERAR_SUCCESS) {
            report(positional[0], h, done);
            if (status == 0) status = done;
            // A failure of the entry alone goes on; one of the target or the archive ends the run.
            if (RARLastFailureScope(h) != RAR_SCOPE_ENTRY) break;
        }
    }
    // What stopped the headers; an entry's failure was told above (after a break, rc is a success).
    if (rc != ERAR_SUCCESS && rc != ERAR_END_ARCHIVE) {
        report(positional[0], h, rc);
        if (status == 0) status = rc;
    }
    RARCloseArchive(h);
    return status;
}
