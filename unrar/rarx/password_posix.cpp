// The terminal of this system, for the password prompt.
#include "password.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace rarx {

bool haveTerminal() {
    int fd = open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

std::string askPassword(const std::string& prompt) {
    std::fflush(stdout);
    FILE* tty = std::fopen("/dev/tty", "r+");
    FILE* in = tty ? tty : stdin;
    FILE* out = tty ? tty : stderr;
    termios saved{};
    bool restore = tcgetattr(fileno(in), &saved) == 0;
    if (restore) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fileno(in), TCSAFLUSH, &quiet);
    }
    // Only now: what is typed after the prompt is never flushed nor echoed.
    std::fputs(prompt.c_str(), out);
    std::fflush(out);
    std::string password;
    for (int c; (c = std::fgetc(in)) != EOF && c != '\n';) password += static_cast<char>(c);
    if (restore) tcsetattr(fileno(in), TCSAFLUSH, &saved);
    std::fputc('\n', out);
    if (tty) std::fclose(tty);
    return password;
}

}  // namespace rarx
