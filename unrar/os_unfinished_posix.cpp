// The files being made, for the signals that end the program: POSIX signals and a table the
// handler can read.
//
// This is the library's one process-wide state, and it has to be: a signal handler sees no
// handle. It is kept to what the handler needs, in fixed slots of atomics and plain bytes, and
// only the calls a handler may make touch it there (unlinkat, getpid, sigaction, raise).
//
// A slot goes Free -> Reserved -> Making -> Live (or back to Free) -> Free. The handler first
// marks the process as ending; a maker that sees that after entering Making backs out, and the
// handler waits for every Making slot of another thread, so that no file is made behind its
// sweep. When the handler interrupts its own thread inside Making, it cannot wait for it: it
// leaves the signal in the slot, and that thread raises it again as soon as the file is recorded.
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "os.h"

namespace unrar::os {

namespace {

enum State : int { kFree, kReserved, kMaking, kLive };

struct Slot {
    std::atomic<int> state{kFree};
    std::atomic<int> deferred{0};  // a signal to raise again once out of Making
    // Written while Reserved, read by the handler only in Making and Live.
    pthread_t maker{};
    int dir = -1;
    char name[256] = {};
};

constexpr int kSlots = 32;
// Those whose default action ends the program while a file is written: a closed terminal, Ctrl-C,
// Ctrl-\, a logout, and a file grown past the process's size limit.
constexpr int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXFSZ};

Slot slots[kSlots];
std::atomic<bool> armed{false};
std::atomic<bool> ending{false};
std::atomic<pid_t> armedIn{0};  // a forked child's handler must not remove its parent's files

void endAsTheSignalWould(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
}

void onSignal(int sig) {
    int savedErrno = errno;
    ending.store(true);
    pthread_t self = pthread_self();
    for (Slot& s : slots)
        if (s.state.load() == kMaking && pthread_equal(s.maker, self)) {
            s.deferred.store(sig);
            errno = savedErrno;
            return;
        }
    for (Slot& s : slots)
        while (s.state.load() == kMaking) sched_yield();
    if (getpid() == armedIn.load())
        for (Slot& s : slots)
            if (s.state.load() == kLive) unlinkat(s.dir, s.name, 0);
    endAsTheSignalWould(sig);
}

}  // namespace

bool UnfinishedFile::begin(Fd dir, const std::string& name) {
    slot_ = -1;
    if (!armed.load(std::memory_order_relaxed) || name.size() >= sizeof Slot::name) return true;
    for (int i = 0; i < kSlots && slot_ < 0; ++i) {
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kReserved)) slot_ = i;
    }
    if (slot_ < 0) return true;
    Slot& s = slots[slot_];
    // Once the process is ending the handler may be reading the slot's bytes: they stay as they are.
    if (ending.load()) {
        s.state.store(kFree);
        slot_ = -1;
        errno = EINTR;
        return false;
    }
    s.maker = pthread_self();
    s.dir = dir;
    std::memcpy(s.name, name.c_str(), name.size() + 1);
    s.state.store(kMaking);
    if (ending.load()) {
        end(false);
        errno = EINTR;
        return false;
    }
    return true;
}

void UnfinishedFile::end(bool made) {
    if (slot_ < 0) return;
    Slot& s = slots[slot_];
    int savedErrno = errno;
    s.state.store(made ? kLive : kFree);
    if (!made) slot_ = -1;
    if (int sig = s.deferred.exchange(0)) raise(sig);
    errno = savedErrno;
}

void UnfinishedFile::release() {
    if (slot_ < 0) return;
    slots[slot_].state.store(kFree);
    slot_ = -1;
}

void removeUnfinishedOnSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        armedIn.store(getpid());
        struct sigaction ours {};
        ours.sa_handler = onSignal;
        ours.sa_flags = SA_RESTART;
        sigemptyset(&ours.sa_mask);
        for (int sig : kSignals) sigaddset(&ours.sa_mask, sig);
        // Recording starts before the first handler is in place: a file made in between is
        // merely recorded early.
        armed.store(true);
        for (int sig : kSignals) {
            struct sigaction old {};
            // A signal the program ignores (nohup) or handles itself stays its own.
            if (sigaction(sig, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL)
                sigaction(sig, &ours, nullptr);
        }
    });
}

}  // namespace unrar::os
