// map_timer [--size WxH] PROGRAM [ARGS...]: starts PROGRAM and waits until the X server maps a
// top-level window of it (of that size, when given). Prints "wall_ms cpu_ms": the time from just
// before the exec to the map event, and the CPU time that the process (all its threads) had spent
// by then. The program is then killed. Exit 1 when it ends before such a window maps, or after a
// minute without one.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr const char* kUsage =
    "usage: map_timer [--size WxH] PROGRAM [ARGS...]\n"
    "Starts PROGRAM and waits until the X server maps a window of it; prints \"wall_ms cpu_ms\".\n";

double Millis(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<pid_t> WindowPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom) {
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!r || xcb_get_property_value_length(r.get()) != 4) return std::nullopt;
    return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(r.get())));
}

bool HasSize(xcb_connection_t* c, xcb_window_t w, int width, int height) {
    if (width < 0) return true;
    Reply<xcb_get_geometry_reply_t> r(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
    return r && r->width == width && r->height == height;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    int width = -1, height = -1;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--size") == 0) {
        if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        first = 3;
    }
    if (first >= argc) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("map_timer: cannot connect to the X display\n", stderr);
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the selection is in force before the program starts.
    if (xcb_generic_error_t* e =
            xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(e);
        return 2;
    }
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");

    const double start = Millis(CLOCK_MONOTONIC);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }
    clockid_t cpuClock{};
    if (child < 0 || clock_getcpuclockid(child, &cpuClock) != 0) return 2;

    // Waits on the display and on the program's end at once, so that a program that dies early
    // ends the wait.
    const int childFd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {childFd, POLLIN, 0}};
    int status = 1;
    while (status != 0 && !xcb_connection_has_error(c)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
            const double wall = Millis(CLOCK_MONOTONIC) - start;
            const double cpu = Millis(cpuClock);
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (map->event != root || WindowPid(c, map->window, pidAtom) != child ||
                !HasSize(c, map->window, width, height))
                continue;
            std::printf("%.2f %.2f\n", wall, cpu);
            status = 0;
            break;
        }
        if (status == 0) break;
        const int ready = poll(fds, childFd >= 0 ? 2 : 1, 60000);
        if (ready <= 0 || (fds[1].revents & POLLIN)) break;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (childFd >= 0) close(childFd);
    xcb_disconnect(c);
    if (status != 0) std::fputs("map_timer: no window was mapped\n", stderr);
    return status;
}
