// finish_timer [--pid PID] FILE BYTES COMMAND [ARGS...]: runs COMMAND and waits until FILE is
// complete: closed or moved into place with BYTES bytes. Prints "wall_ms cpu_ms": the time from
// just before COMMAND starts to that moment, and the CPU time (all threads) that PID spent meanwhile,
// or without --pid that COMMAND spent in all. Exit 1 when COMMAND ends without making the file, or
// after ten minutes.
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: finish_timer [--pid PID] FILE BYTES COMMAND [ARGS...]\n"
    "Runs COMMAND until FILE is complete with BYTES bytes; prints \"wall_ms cpu_ms\".\n";

double Millis(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool Complete(const char* file, long long bytes) {
    struct stat st {};
    return stat(file, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == bytes;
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
    pid_t watched = 0;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--pid") == 0) {
        watched = static_cast<pid_t>(std::atoi(argv[2]));
        first = 3;
    }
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
    if (watch < 0 || inotify_add_watch(watch, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB) < 0) {
        std::fprintf(stderr, "finish_timer: cannot watch %s\n", dir.c_str());
        return 2;
    }
    clockid_t cpuClock{};
    if (watched && clock_getcpuclockid(watched, &cpuClock) != 0) return 2;
    const double cpuBefore = watched ? Millis(cpuClock) : 0;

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
    double wall = 0, cpu = 0;
    while (!done) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {childFd, POLLIN, 0}};
        const int ready = poll(fds, childEnded || childFd < 0 ? 1 : 2, 600000);
        if (ready <= 0) break;
        if (fds[0].revents & POLLIN) {
            char events[4096];
            (void)!read(watch, events, sizeof events);
        }
        if (Complete(file, bytes)) {
            wall = Millis(CLOCK_MONOTONIC) - start;
            if (watched) cpu = Millis(cpuClock) - cpuBefore;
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
    if (!watched) cpu = CpuMillis(usage);
    std::printf("%.1f %.1f\n", wall, cpu);
    return 0;
}
