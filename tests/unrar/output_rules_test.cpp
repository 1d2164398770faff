// What extraction does with the folders it meets: folders that were there keep their mode and
// times, a path of any depth costs a bounded number of descriptors without following a link on
// the way, and in a sticky folder that others may write (/tmp) nothing of another user is used.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "output_dirs.h"
#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;
namespace fs = std::filesystem;

namespace {

// The time the tests expect extracted entries to get; kEarlier is set on folders made before the
// run, so a kept time can be told from one that was set.
constexpr std::time_t kEntryTime = 1700000000;
constexpr std::time_t kEarlier = 1500000000;

// Includes the setuid, setgid and sticky bits; a path that cannot be stat'ed reads as 0.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::time_t mtimeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// Sets the access and modification times both to `t`; a failed ASSERT here returns only from this
// helper, and the calling test goes on.
void setMtime(const std::string& path, std::time_t t) {
    const timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::vector<int> codesOf(const RunResult& r) {
    std::vector<int> codes;
    for (const EntryResult& e : r.entries) codes.push_back(e.code);
    return codes;
}

std::string repeated(const std::string& part, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += part;
    return s;
}

// The process's own descriptors.
int openDescriptors() {
    // Counts the entries of /proc/self/fd, and while listing, the iterator holds a descriptor of
    // its own.
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n - 1;  // the listing's own
}

// Lowers the soft open-file limit for its lifetime and puts the old limits back when destroyed;
// copying is deleted, so the restore happens once.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t soft) {
        getrlimit(RLIMIT_NOFILE, &old_);
        rlimit lowered = old_;
        lowered.rlim_cur = soft;
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &old_); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

private:
    rlimit old_{};
};

// What the data callback does during the run (it takes no context of its own).
std::function<void()> onFirstData;

// Runs the stored action at most once: exchange empties it before the call, so later data blocks
// do nothing.
int callOnFirstData(unsigned char*, int) {
    if (onFirstData) std::exchange(onFirstData, nullptr)();
    return 1;
}

class OutputRules : public ::testing::Test {
protected:
    std::string out() const { return dir / "out"; }
    void SetUp() override { fs::create_directory(out()); }
    // Writes the layout to dir/t.rar and extracts it into out, which SetUp has already created.
    RunResult extract(const ArchiveLayout& layout, PROCESSDATAPROC onData = nullptr) {
        return runArchive(writeArchive(dir / "t.rar", layout).front(), RAR_EXTRACT, out(), nullptr, onData);
    }
    TempDir dir;
};

}  // namespace

TEST_F(OutputRules, FoldersThatWereThereKeepTheirModeAndTimes) {
    // With a fixed umask of 022, folders made here get 0755 whatever the runner's umask is; this
    // is the 0755 expected for "pre".
    mode_t oldMask = umask(022);
    fs::create_directories(out() + "/.ssh");
    fs::create_directories(out() + "/shared");
    fs::create_directories(out() + "/pre");
    chmod((out() + "/.ssh").c_str(), 0700);
    chmod((out() + "/shared").c_str(), 02775);
    for (const char* d : {"/.ssh", "/shared", "/pre"}) setMtime(out() + d, kEarlier);

    ArchiveLayout layout;
    layout.format = Format::Rar5;
    // "pre/file" comes before "pre"'s own entry, yet "pre" existed before the run, so its 040700
    // is not applied; "late" is made by the run, so its later 040711 is.
    layout.entries = {
        {.name = ".ssh", .directory = true, .attributes = 040755},
        {.name = "shared", .directory = true, .attributes = 040700},
        {.name = "pre/file", .data = "x"},
        {.name = "pre", .directory = true, .attributes = 040700},
        {.name = "fresh", .directory = true, .attributes = 040750},
        // Made by this run for the file, before its own entry comes.
        {.name = "late/file", .data = "y"},
        {.name = "late", .directory = true, .attributes = 040711},
    };
    RunResult r = extract(layout);
    umask(oldMask);
    // Seven entries, each with code 0.
    EXPECT_EQ(codesOf(r), std::vector<int>(7, 0));

    EXPECT_EQ(modeOf(out() + "/.ssh"), 0700u);
    EXPECT_EQ(modeOf(out() + "/shared"), 02775u);
    EXPECT_EQ(modeOf(out() + "/pre"), 0755u);
    EXPECT_EQ(mtimeOf(out() + "/.ssh"), kEarlier);
    EXPECT_EQ(mtimeOf(out() + "/shared"), kEarlier);
    EXPECT_EQ(modeOf(out() + "/fresh"), 0750u);
    EXPECT_EQ(mtimeOf(out() + "/fresh"), kEntryTime);
    EXPECT_EQ(modeOf(out() + "/late"), 0711u);
}

// Setting or clearing the immutable flag of a file; false where the file system has none.
bool setImmutable(const std::string& path, bool on) {
    // O_DIRECTORY limits this to folders; if the open or either ioctl fails, the result is false.
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Only the immutable bit changes; the other flags read back are written unchanged.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) close(fd);
    return done;
}

TEST_F(OutputRules, ModeThatCannotBeGivenIsReported) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to make a folder immutable";
    const std::string late = out() + "/late";
    bool immutable = false;
    // The callback first fires while "late/file" is being written, after the run has made "late",
    // so the folder is already immutable when the run later applies the entry's mode 0711.
    onFirstData = [&] { immutable = setImmutable(late, true); };
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "late/file", .data = "y"}, {.name = "late", .directory = true, .attributes = 040711}};
    RunResult r = extract(layout, callOnFirstData);
    onFirstData = nullptr;
    if (!immutable) GTEST_SKIP() << "the file system has no immutable flag";
    // Cleared before any assertion, so a failing check cannot leave a folder that the TempDir can
    // no longer remove.
    setImmutable(late, false);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[1].code, ERAR_ECREATE);
    EXPECT_EQ(r.entries[1].message, "late: cannot give the folder the mode 0711: Operation not permitted");
}

// A cut-short time record is left out: the header's own time stays, not the 1601 of zero bytes.
TEST_F(OutputRules, CutShortTimeRecordIsNotReadAsTimeZero) {
    // A RAR 5 file "t" whose time record says three Windows times and holds two bytes.
    const unsigned char archive[] = {
        0x52, 0x61, 0x72, 0x21, 0x1a, 0x07, 0x01, 0x00, 0xc5, 0x1a, 0x33, 0x32, 0x03, 0x01, 0x00, 0x00,
        0xa8, 0x40, 0x3c, 0x72, 0x1a, 0x02, 0x03, 0x05, 0x02, 0x06, 0x02, 0xa4, 0x83, 0x02, 0x00, 0xf1,
        0x53, 0x65, 0x1f, 0x08, 0xea, 0x46, 0x00, 0x01, 0x01, 0x74, 0x04, 0x03, 0x0e, 0x01, 0x02, 0x78,
        0x0a, 0x19, 0xb2, 0x3a, 0x35, 0x03, 0x05, 0x00, 0x00};
    // The raw bytes are written as they are, bypassing the archive writer, so the cut-short record
    // reaches the reader.
    writeFile(dir / "t.rar", std::string(reinterpret_cast<const char*>(archive), sizeof archive));
    RunResult r = runArchive(dir / "t.rar", RAR_EXTRACT, out());
    EXPECT_EQ(codesOf(r), std::vector<int>{0});
    EXPECT_EQ(readFile(out() + "/t"), "x\n");
    EXPECT_EQ(mtimeOf(out() + "/t"), kEntryTime);
}

TEST_F(OutputRules, DeepPathsCostABoundedNumberOfDescriptors) {
    // 300 levels of "d"; halfway goes down 150 levels and then into "e", so the entries go down,
    // stay beside, climb halfway, take another branch, return to the top and descend again.
    const std::string deep = repeated("d/", 300);
    const std::string halfway = repeated("d/", 150) + "e/";
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {
        {.name = deep + "a", .data = "first"},
        {.name = deep + "b", .data = "beside it"},
        {.name = halfway + "c", .data = "halfway up, then down another way"},
        {.name = "after", .data = "at the top"},
        {.name = deep + "again", .data = "down again"},
        {.name = "z/f", .data = "elsewhere"},
    };
    writeArchive(dir / "t.rar", layout);
    const int before = openDescriptors();
    RunResult r;
    {
        // Room for what the run holds by design, far less than a descriptor per level.
        DescriptorLimit limit(static_cast<rlim_t>(before + 3 + unrar::OutputDirs::kFirstHeld + unrar::OutputDirs::kLastHeld + 6));
        // Kept inside the block, so the old limit is back before the reads below open files of
        // their own.
        r = runArchive(dir / "t.rar", RAR_EXTRACT, out());
    }
    EXPECT_EQ(codesOf(r), std::vector<int>(6, 0));
    EXPECT_EQ(readFile(out() + "/" + deep + "b"), "beside it");
    EXPECT_EQ(readFile(out() + "/" + halfway + "c"), "halfway up, then down another way");
    EXPECT_EQ(readFile(out() + "/after"), "at the top");
    EXPECT_EQ(readFile(out() + "/" + deep + "again"), "down again");
    EXPECT_EQ(readFile(out() + "/z/f"), "elsewhere");
    // The same count as before the run: every descriptor the run opened has been closed.
    EXPECT_EQ(openDescriptors(), before);
}

// A level that is not held is opened again by name: a link put in its place meanwhile is met as
// a link, and not followed.
TEST_F(OutputRules, LevelOpenedAgainIsNeverFollowedThroughALink) {
    fs::create_directory(dir / "outside");
    // The 50th "d" lies below the first entry's path and also below the second entry's path, which
    // is 60 levels deep.
    const std::string level50 = out() + "/" + repeated("d/", 49) + "d";
    // While the first entry is being written, level 50 is moved aside and replaced by a link to
    // "outside", so the second entry has to open that level again.
    onFirstData = [&] {
        fs::rename(level50, out() + "/moved");
        fs::create_directory_symlink(dir / "outside", level50);
    };
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {
        {.name = repeated("d/", 100) + "a", .data = "first"},
        {.name = repeated("d/", 60) + "b", .data = "through the link?"},
        {.name = "after", .data = "at the top"},
    };
    RunResult r = extract(layout, callOnFirstData);
    onFirstData = nullptr;
    // Only the entry that meets the link is refused; the run goes on and extracts "after".
    EXPECT_EQ(codesOf(r), (std::vector<int>{0, ERAR_ECREATE, 0}));
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_NE(r.entries[1].message.find("\"d\" is a symbolic link, which is not followed"), std::string::npos)
        << r.entries[1].message;
    EXPECT_TRUE(listTree(dir / "outside").empty());
    EXPECT_EQ(readFile(out() + "/after"), "at the top");
}

namespace {

// A sticky folder that everyone may write, like /tmp, in which names were taken before the run.
struct SharedCase {
    const char* name;
    uid_t runAs;  // the user who extracts
    // Made before the run: name below the shared folder, its owner, its mode (a folder; 0: a file).
    struct Planted {
        const char* path;
        uid_t owner;
        unsigned mode;
    };
    // Made in order, so a parent comes before anything planted inside it.
    std::vector<Planted> planted;
    // One code per archive entry, in the order release, release/bin/app, release/readme.txt.
    std::vector<int> codes;
};
void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.name; }

constexpr uid_t kRoot = 0;
constexpr uid_t kUser = 65534;
constexpr uid_t kOtherUser = 65533;
constexpr int kNo = ERAR_ECREATE;

// In RootMeetsAnotherUsersFile, "release" belongs to root, so the folder and app are extracted,
// but readme.txt belongs to kUser and is refused; in AnotherUsersFolderDeeper, only app is
// refused, because "bin" is another user's.
const SharedCase kSharedCases[] = {
    {"RootMeetsAnotherUsersFolder", kRoot, {{"release", kUser, 0777}}, {kNo, kNo, kNo}},
    {"RootMeetsItsOwnFolder", kRoot, {{"release", kRoot, 0755}}, {0, 0, 0}},
    {"RootMeetsAnotherUsersFile", kRoot, {{"release", kRoot, 01777}, {"release/readme.txt", kUser, 0}}, {0, 0, kNo}},
    {"UserMeetsAnotherUsersFolder", kUser, {{"release", kOtherUser, 0777}}, {kNo, kNo, kNo}},
    {"UserMeetsItsOwnFolder", kUser, {{"release", kUser, 0755}}, {0, 0, 0}},
    {"UserMeetsRootsFolder", kUser, {{"release", kRoot, 0777}}, {kNo, kNo, kNo}},
    // The rule holds at every level: a shared folder of the user's own, another user's inside it.
    {"AnotherUsersFolderDeeper", kUser, {{"release", kUser, 01777}, {"release/bin", kOtherUser, 0777}}, {0, kNo, 0}},
    {"AnotherUsersFileInAnOwnSharedFolder", kUser,
     {{"release", kUser, 01777}, {"release/readme.txt", kOtherUser, 0}}, {0, 0, kNo}},
};

// The run's codes, extracted as `uid` in a child process.
std::vector<int> extractAs(uid_t uid, const std::string& archive, const std::string& dest) {
    // When no user change is needed, the run happens in this process.
    if (uid == getuid()) return codesOf(runArchive(archive, RAR_EXTRACT, dest));
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        // The group is set first because after setuid the child can no longer change it; the group
        // id is set to the same number as the user id.
        if (setgid(uid) != 0 || setuid(uid) != 0) _exit(1);
        std::vector<int> codes = codesOf(runArchive(archive, RAR_EXTRACT, dest));
        // The codes are sent as raw ints; if the child fails before writing, the parent reads
        // nothing and returns an empty list.
        ssize_t size = static_cast<ssize_t>(codes.size() * sizeof(int));
        _exit(write(pipeFds[1], codes.data(), static_cast<std::size_t>(size)) == size ? 0 : 1);
    }
    // The parent closes its write end so the read loop sees end of file once the child exits.
    close(pipeFds[1]);
    std::vector<int> codes;
    int code;
    while (read(pipeFds[0], &code, sizeof code) == sizeof code) codes.push_back(code);
    close(pipeFds[0]);
    waitpid(pid, nullptr, 0);
    return codes;
}

class SharedFolder : public ::testing::TestWithParam<SharedCase> {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root, to make files of other users";
        // Lets other users get through the temporary folder to reach the shared folder.
        chmod(dir.path().c_str(), 0755);
        ASSERT_EQ(mkdir(shared().c_str(), 0777), 0);
        // The sticky bit and full mode are set by chmod, because the mode given to mkdir is
        // reduced by the umask.
        ASSERT_EQ(chmod(shared().c_str(), 01777), 0);
    }
    std::string shared() const { return dir / "tmp"; }
    TempDir dir;
};

}  // namespace

TEST_P(SharedFolder, NothingOfAnotherUserIsUsed) {
    const SharedCase& c = GetParam();
    // Each planted folder gets an explicit chmod for the same umask reason, and ownership goes to
    // the given user and the group of the same number.
    for (const SharedCase::Planted& p : c.planted) {
        std::string path = shared() + "/" + p.path;
        if (p.mode) {
            ASSERT_EQ(mkdir(path.c_str(), p.mode), 0);
            ASSERT_EQ(chmod(path.c_str(), p.mode), 0);
        } else {
            writeFile(path, "planted");
        }
        ASSERT_EQ(chown(path.c_str(), p.owner, p.owner), 0);
    }
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "release", .directory = true},
                      {.name = "release/bin/app", .data = "#!/bin/sh\n"},
                      {.name = "release/readme.txt", .data = "read me"}};
    writeArchive(dir / "t.rar", layout);

    EXPECT_EQ(extractAs(c.runAs, dir / "t.rar", shared()), c.codes);
    // What another user owns holds nothing of the run.
    for (const SharedCase::Planted& p : c.planted) {
        std::string path = shared() + "/" + p.path;
        // What the extracting user owns may rightly be used by the run, so it is not checked.
        if (p.owner == c.runAs) continue;
        if (p.mode)
            EXPECT_TRUE(listTree(path).empty()) << p.path;
        else
            EXPECT_EQ(readFile(path), "planted") << p.path;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedFolder, ::testing::ValuesIn(kSharedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Run as root in this process, against a folder that belongs to kUser and lies in a sticky folder
// that everyone may write.
TEST(SharedFolderMessage, SaysWhoseTheFolderIs) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to make files of other users";
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "tmp").c_str(), 0777), 0);
    ASSERT_EQ(chmod((dir / "tmp").c_str(), 01777), 0);
    ASSERT_EQ(mkdir((dir / "tmp/release").c_str(), 0777), 0);
    ASSERT_EQ(chown((dir / "tmp/release").c_str(), kUser, kUser), 0);
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "release/app", .data = "x"}};
    RunResult r = runArchive(writeArchive(dir / "t.rar", layout).front(), RAR_EXTRACT, dir / "tmp");
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].message,
              "release/app: refused: \"release\" belongs to another user and lies in a folder that others may write");
}
