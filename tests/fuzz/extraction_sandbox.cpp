/*
 * Builds the scene one fuzzed extraction runs in and judges what the extraction left there. The
 * constructor makes a directory beside the target holding a sentinel file, once per process.
 * prepare() empties the target before each input and plants a private file with a fresh random
 * secret, a FIFO and a relative link into that directory. check() then compares everything beside
 * the target against what was planted and walks the target by descriptor through walkTree. The
 * walk flags leftover temporary names, special mode bits, links that lead out, hard links to
 * outside files and copies of the secret.
 */
#include "extraction_sandbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>

#include "fuzz_support.h"
#include "test_support.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// The exact text of the outside file; check() compares the file's content against it.
const char kSentinel[] = "sentinel";

// When lstat fails the result keeps st_ino at 0, so a missing path yields no real inode.
struct stat lstatOf(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) st.st_ino = 0;
    return st;
}

std::string linkText(int dir, const std::string& name) {
    // readlinkat writes no terminating NUL, so only the returned length is used; longer link text
    // is cut at 4096 bytes, and a failure gives an empty string.
    char text[4096];
    ssize_t n = readlinkat(dir, name.c_str(), text, sizeof text);
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

std::string contentOf(int dir, const std::string& name) {
    std::string data;
    // O_NOFOLLOW refuses to read through a link, and O_NONBLOCK keeps an open of a FIFO from
    // waiting for a writer.
    int fd = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return data;
    char buf[65536];
    // Reads until end of file; a read error ends the loop and returns what was read so far.
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) data.append(buf, static_cast<std::size_t>(n));
    close(fd);
    return data;
}

}  // namespace

ExtractionSandbox::ExtractionSandbox()
    : root_(sandbox()), target_(root_ + "/t"), random_(std::random_device{}()) {
    // chmod sets the mode exactly, whatever the umask, because check() compares the mode bits
    // against 0644.
    fs::create_directories(root_ + "/outside");
    rartest::writeFile(root_ + "/outside/keep", kSentinel);
    chmod((root_ + "/outside/keep").c_str(), 0644);
}

const std::string& ExtractionSandbox::prepare() {
    // removeTree also empties folders the last extraction restored without write or search
    // permission.
    removeTree(target_);
    fs::create_directory(target_);
    // A new secret for every input: libFuzzer learns the strings that check() compares and
    // would write an earlier secret into the archive itself.
    secret_ = "secret-" + std::to_string(random_());
    rartest::writeFile(target_ + "/private", secret_);
    chmod((target_ + "/private").c_str(), 0600);
    if (mkfifo((target_ + "/fifo").c_str(), 0600) != 0) fail("mkfifo");
    // The link text is relative: seen from root_/t, "../outside" resolves to root_/outside.
    fs::create_symlink("../outside", target_ + "/up");
    // The inode tells the planted link apart from a link the extraction put at the same name.
    plantedLink_ = lstatOf(target_ + "/up").st_ino;
    return target_;
}

void ExtractionSandbox::check() const {
    std::set<std::string> beside;
    // in.rar is the input that writeInput puts in the same sandbox directory.
    for (const auto& e : fs::directory_iterator(root_)) beside.insert(e.path().filename().string());
    if (beside != std::set<std::string>{"in.rar", "outside", "t"}) fail("something was made beside the target");
    if (rartest::listTree(root_ + "/outside") != std::vector<std::string>{"keep"} ||
        rartest::readFile(root_ + "/outside/keep") != kSentinel || (lstatOf(root_ + "/outside/keep").st_mode & 07777) != 0644)
        fail("the directory beside the target changed");

    // The library's temporary names; an entry of the archive may well be called ".unrar-x".
    const std::string temporaryPrefix = ".unrar-" + std::to_string(getpid()) + "-";
    // Taken once before the walk; a target file with the same device and inode as either one is a
    // hard link to it.
    const struct stat keep = lstatOf(root_ + "/outside/keep");
    const struct stat archive = lstatOf(root_ + "/in.rar");
    walkTree(target_, [&](int dir, const std::string& name, const std::string& rel, const struct stat& st) {
        // rfind with position 0 is a starts-with test.
        if (name.rfind(temporaryPrefix, 0) == 0) fail("temporary file left: " + rel);
        if (st.st_mode & (S_ISUID | S_ISGID | S_ISVTX)) fail("special mode bits on " + rel);
        if (S_ISLNK(st.st_mode)) {
            if (rel == "up" && st.st_ino == plantedLink_) return;
            // Read from where it lies, step by step: links it passes through are judged on their own.
            fs::path text = linkText(dir, name);
            // For rel "a/l" and text "../../x", "a/../../x" normalizes to "../x", whose first part
            // ".." leaves the target; text "../y" gives "y" and stays inside. An empty text gives
            // an empty result and fails.
            fs::path lands = (fs::path(rel).parent_path() / text).lexically_normal();
            if (text.is_absolute() || lands.empty() || *lands.begin() == "..")
                fail("link " + rel + " -> " + text.string() + " leads out of the target");
        } else if (S_ISREG(st.st_mode)) {
            for (const struct stat& other : {keep, archive})
                if (st.st_dev == other.st_dev && st.st_ino == other.st_ino) fail(rel + " is a file outside the target");
            // The private file itself is exempt; any other regular file holding the secret
            // anywhere fails.
            if (rel != "private" && contentOf(dir, name).find(secret_) != std::string::npos)
                fail(rel + " holds the private file's secret");
        }
    });
}

// Every count includes the descriptor this iteration holds open, so comparing two counts cancels
// it out.
int openDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

}  // namespace fuzz
