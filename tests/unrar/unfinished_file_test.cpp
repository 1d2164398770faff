// A signal that ends the program while a file is being made: the file is removed first, also when
// the signal falls between the making and the recording, and signals that the program ignores or
// handles itself stay so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "os.h"
#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

class UnfinishedFiles : public ::testing::Test {
protected:
    // The child of a death test starts where the parent stands, with the same folder.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
    TempDir dir;
};

int raiseTerm(unsigned char*, int) {
    raise(SIGTERM);
    return 1;
}

}  // namespace

namespace {

// When the signal comes, for a file made through os::UnfinishedFile.
enum class When { WhileMaking, WhileWriting, AfterRelease };

struct SignalCase {
    const char* name;
    When when;
    int signal;
    std::vector<std::string> left;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class UnfinishedFileSignal : public ::testing::TestWithParam<SignalCase> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
    TempDir dir;
};

}  // namespace

// A signal between the making and the recording is held until the file is recorded.
TEST_P(UnfinishedFileSignal, RemovesWhatIsNotReleased) {
    const SignalCase& c = GetParam();
    EXPECT_EXIT(
        {
            unrar::os::removeUnfinishedOnSignals();
            int fd = unrar::os::openDirectory(dir.path());
            unrar::os::UnfinishedFile file;
            file.make(fd, "f", [&] {
                bool made = unrar::os::createFileAt(fd, "f", 0644) >= 0;
                if (c.when == When::WhileMaking) raise(c.signal);
                return made;
            });
            if (c.when == When::AfterRelease) file.release();
            raise(c.signal);
            _exit(0);
        },
        ::testing::KilledBySignal(c.signal), "");
    EXPECT_EQ(listTree(dir.path()), c.left);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnfinishedFileSignal,
                         ::testing::Values(SignalCase{"WhileMaking", When::WhileMaking, SIGTERM, {}},
                                           SignalCase{"WhileWriting", When::WhileWriting, SIGHUP, {}},
                                           SignalCase{"AfterRelease", When::AfterRelease, SIGINT, {"f"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the library: the entry being written when the signal comes, new or replacing a file.
TEST_F(UnfinishedFiles, EntryBeingWrittenIsRemoved) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "first", .data = "complete"}, {.name = "second", .data = std::string(1 << 20, 's')}};
    std::string archive = writeArchive(dir / "t.rar", layout).front();
    for (bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing" : "new");
        TempDir out;
        if (replacing) writeFile(out / "second", "old content");
        EXPECT_EXIT(
            {
                RARRemovePartialFilesOnSignals();
                HANDLE h = openArchive(archive, RAR_OM_EXTRACT);
                RARHeaderData header{};
                std::string dest = out.path();
                RARReadHeader(h, &header);
                RARProcessFile(h, RAR_EXTRACT, dest.data(), nullptr);
                RARSetProcessDataProc(h, raiseTerm);
                RARReadHeader(h, &header);
                RARProcessFile(h, RAR_EXTRACT, dest.data(), nullptr);
                _exit(0);
            },
            ::testing::KilledBySignal(SIGTERM), "");
        std::vector<std::string> left = {"first"};
        if (replacing) left.push_back("second");
        EXPECT_EQ(listTree(out.path()), left);
        EXPECT_EQ(readFile(out / "first"), "complete");
        if (replacing) {
            EXPECT_EQ(readFile(out / "second"), "old content");
        }
    }
}

TEST_F(UnfinishedFiles, IgnoredAndHandledSignalsStayThePrograms) {
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            struct sigaction own {};
            own.sa_handler = [](int) { _exit(3); };
            sigaction(SIGINT, &own, nullptr);
            RARRemovePartialFilesOnSignals();
            struct sigaction now {};
            sigaction(SIGHUP, nullptr, &now);
            if (now.sa_handler != SIG_IGN) _exit(1);
            sigaction(SIGTERM, nullptr, &now);
            if (now.sa_handler == SIG_DFL) _exit(2);
            raise(SIGINT);
            _exit(0);
        },
        ::testing::ExitedWithCode(3), "");
}
