// rarx ended by a closed terminal (SIGHUP), Ctrl-C (SIGINT), Ctrl-\ (SIGQUIT), a logout (SIGTERM)
// or the file size limit (SIGXFSZ) in the middle of a large entry: nothing of the entry is left, a file it was replacing keeps its content, and the
// program ends as the signal ends a program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "rar5_long_run.h"
#include "rar_writer.h"
#include "test_support.h"

using namespace rartest;

namespace {

// Far more than is written before the signal: the entry is never meant to end.
constexpr std::uint64_t kEntrySize = 8ull << 30;

struct InterruptCase {
    const char* name;
    int signal;
    bool replacing;  // a file is already there under the entry's name
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

const InterruptCase kCases[] = {
    {"Hangup", SIGHUP, false},
    {"Interrupt", SIGINT, false},
    {"Terminate", SIGTERM, false},
    {"Quit", SIGQUIT, false},
    {"FileSizeLimit", SIGXFSZ, false},
    {"HangupWhileReplacing", SIGHUP, true},
    {"InterruptWhileReplacing", SIGINT, true},
    {"TerminateWhileReplacing", SIGTERM, true},
};

// rarx x ARCHIVE DIR with the three signals at their default action, as a terminal starts it.
pid_t startRarx(const std::string& archive, const std::string& dir) {
    pid_t pid = fork();
    if (pid == 0) {
        for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXFSZ}) signal(sig, SIG_DFL);
        // SIGQUIT and SIGXFSZ dump core by default: not into the test's folder.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        execl(ZANDRI_RARX, ZANDRI_RARX, "x", archive.c_str(), dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waits for a write to a file of `dir` whose name starts with `prefix`; false when the process
// ends first or nothing is written within a minute.
bool waitForWriteTo(const std::string& dir, const std::string& prefix, pid_t pid) {
    int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, dir.c_str(), IN_MODIFY) < 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        pollfd p{watch, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            alignas(inotify_event) char buf[4096];
            ssize_t n = read(watch, buf, sizeof buf);
            for (ssize_t at = 0; n > 0 && at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->len > 0 && std::string(e->name).rfind(prefix, 0) == 0) seen = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        } else {
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) break;
        }
    }
    close(watch);
    return seen;
}

class RarxInterrupt : public ::testing::TestWithParam<InterruptCase> {
protected:
    static void SetUpTestSuite() {
        archiveDir_ = new TempDir;
        ArchiveLayout layout;
        layout.format = Format::Rar5;
        std::vector<std::uint8_t> packed = rar5test::longRun('z', kEntrySize);
        layout.entries = {{.name = "big",
                           .data = std::string(packed.begin(), packed.end()),
                           .declaredSize = kEntrySize,
                           .method = 0x31}};
        writeArchive(*archiveDir_ / "big.rar", layout);
    }
    static void TearDownTestSuite() {
        delete archiveDir_;
        archiveDir_ = nullptr;
    }
    static TempDir* archiveDir_;
    TempDir out;
};

TempDir* RarxInterrupt::archiveDir_ = nullptr;

}  // namespace

TEST_P(RarxInterrupt, LeavesNothingOfTheEntryAndEndsByTheSignal) {
    const InterruptCase& c = GetParam();
    if (c.replacing) writeFile(out / "big", "the old content");

    pid_t pid = startRarx(*archiveDir_ / "big.rar", out.path());
    ASSERT_GT(pid, 0);
    bool writing = waitForWriteTo(out.path(), c.replacing ? ".unrar-" : "big", pid);
    if (!writing) kill(pid, SIGKILL);
    kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(writing) << "rarx never wrote the entry";

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "wait status " << status;
    if (c.replacing) {
        EXPECT_EQ(listTree(out.path()), std::vector<std::string>{"big"});
        EXPECT_EQ(readFile(out / "big"), "the old content");
    } else {
        EXPECT_TRUE(listTree(out.path()).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, RarxInterrupt, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
