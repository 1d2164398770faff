// finish_timer [--pid PID]... FILE BYTES COMMAND [ARGS...]: runs COMMAND and waits until FILE is
// complete: closed or moved into place with BYTES bytes. Prints "wall_ms cpu_ms": the time from
// just before COMMAND starts to that moment, and the CPU time (all threads) that the PIDs spent
// meanwhile, followed by each PID's share when there are several; without --pid, the CPU time
// COMMAND spent in all. Exit 1 when COMMAND ends without making the file, or after ten minutes.
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: finish_timer [--pid PID]... FILE BYTES COMMAND [ARGS...]\n"
    "Runs COMMAND until FILE is complete with BYTES bytes; prints \"wall_ms cpu_ms\" and, for\n"
    "several PIDs, the CPU milliseconds of each.\n";

double Millis(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool Complete(const char* file, long long bytes) {
    struct stat st {};
    return stat(file, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == bytes;
}

// Watches FILE's folder, or while it does not exist yet, its nearest ancestor that does (for new
// folders appearing there). False when no folder can be watched.
bool WatchFolderOf(int watch, std::string dir) {
    constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB | IN_CREATE;
    while (inotify_add_watch(watch, dir.c_str(), kEvents) < 0) {
        const std::size_t slash = dir.rfind('/');
        if (errno != ENOENT || slash == std::string::npos || slash == 0) return false;
        dir.resize(slash);
    }
    return true;
}

double CpuMillis(const rusage& r) {
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::vector<clockid_t> clocks;
    int first = 1;
    while (first + 1 < argc && std::strcmp(argv[first], "--pid") == 0) {
        clockid_t clock{};
        if (clock_getcpuclockid(static_cast<pid_t>(std::atoi(argv[first + 1])), &clock) != 0) {
            std::fprintf(stderr, "finish_timer: no process %s\n", argv[first + 1]);
            return 2;
        }
        clocks.push_back(clock);
        first += 2;
    }
    const bool watched = !clocks.empty();
    if (argc - first < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* file = argv[first];
    const long long bytes = std::atoll(argv[first + 1]);
    const std::string path(file);
    const std::string dir = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/'));

    // Watched before the command starts, so that no closing is missed.
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || !WatchFolderOf(watch, dir)) {
        std::fprintf(stderr, "finish_timer: cannot watch %s\n", dir.c_str());
        return 2;
    }
    std::vector<double> cpu(clocks.size());
    for (std::size_t i = 0; i < clocks.size(); ++i) cpu[i] = -Millis(clocks[i]);

    const double start = Millis(CLOCK_MONOTONIC);
    const pid_t child = fork();
    if (child == 0) {
        // What the command prints is not this tool's answer.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[first + 2], argv + first + 2);
        _exit(127);
    }
    if (child < 0) return 2;
    const int childFd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));

    bool done = false, childEnded = false;
    double wall = 0;
    while (!done) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {childFd, POLLIN, 0}};
        const int ready = poll(fds, childEnded || childFd < 0 ? 1 : 2, 600000);
        if (ready <= 0) break;
        if (fds[0].revents & POLLIN) {
            char events[4096];
            (void)!read(watch, events, sizeof events);
            // A folder on the way may have been made: watched before the file is looked at.
            WatchFolderOf(watch, dir);
        }
        if (Complete(file, bytes)) {
            wall = Millis(CLOCK_MONOTONIC) - start;
            for (std::size_t i = 0; i < clocks.size(); ++i) cpu[i] += Millis(clocks[i]);
            done = true;
        } else if (!childEnded && (fds[1].revents & POLLIN)) {
            // The command may start the work and end before it is done, as a click does.
            childEnded = true;
            if (!watched) break;
        }
    }
    rusage usage{};
    wait4(child, nullptr, 0, &usage);
    if (!done) {
        std::fprintf(stderr, "finish_timer: %s was not completed\n", file);
        return 1;
    }
    double total = watched ? 0 : CpuMillis(usage);
    for (double c : cpu) total += c;
    std::printf("%.1f %.1f", wall, total);
    if (cpu.size() > 1)
        for (double c : cpu) std::printf(" %.1f", c);
    std::printf("\n");
    return 0;
}
