// The rarx front end as a user runs it: a later volume named, passwords, the messages and exit
// codes of what goes wrong, and what it says of itself (--help, --version, its manual page and
// its bash completion).
#include <gtest/gtest.h>
#include <openssl/opensslv.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "rar_writer.h"
#include "rarx_runner.h"
#include "test_support.h"
#include "unrar.h"
#include "unwritable_dir.h"

using namespace rartest;

namespace {

// Each test gets its own TempDir for its archives and outputs.
class Rarx : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(Rarx, LaterVolumeListsTheWholeSet) {
    for (Format format : {Format::Rar4, Format::Rar5}) {
        ArchiveLayout layout;
        layout.format = format;
        layout.volumeSize = 6;
        layout.entries = {{.name = "a.txt", .data = "0123456789"}, {.name = "b.txt", .data = "abcdef"}};
        auto volumes = writeArchive(dir / (std::string(formatName(format)) + ".rar"), layout);
        ASSERT_EQ(volumes.size(), 3u);
        // Only the last volume is named, yet both entries, the one split across volumes included,
        // are listed with full sizes.
        RarxResult r = runRarx({"l", volumes[2]});
        EXPECT_EQ(r.status, 0) << r.err;
        // Size, the whole entry's CRC-32 (never a part's), name.
        EXPECT_EQ(r.out, "10\ta684c7c6\ta.txt\n6\t4b8e39ef\tb.txt\n") << format;
    }
}

TEST_F(Rarx, WrongPasswordIsNamedAndItsCodeIsTheStatus) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "secret.txt", .data = "hidden", .password = "right"}, {.name = "plain.txt", .data = "x"}};
    std::string arc = writeArchive(dir / "t.rar", layout).front();
    RarxResult r = runRarx({"t", "-p", "wrong", arc});
    // The wrong-password code becomes the exit status, yet the plain entry after the failed one is
    // still tested and reported OK.
    EXPECT_EQ(r.status, ERAR_WRONG_PASSWORD);
    EXPECT_EQ(r.out, "FAILED\tsecret.txt\nOK\tplain.txt\n");
    EXPECT_EQ(r.err, "rarx: " + arc + ": secret.txt: wrong password\n");
}

// A target that cannot take the files is told once; the entries after it are not tried.
TEST_F(Rarx, TargetThatCannotBeWrittenEndsTheRunAtItsFirstEntry) {
    ArchiveLayout layout;
    layout.entries = {{.name = "a.txt", .data = "a"}, {.name = "b.txt", .data = "b"}, {.name = "c.txt", .data = "c"}};
    std::string arc = writeArchive(dir / "t.rar", layout).front();
    const std::string target = dir / "out";
    struct Case {
        UnwritableDir::Fault fault;
        int status;
        std::string reason;  // the system's, at the end of the message
    };
    const Case cases[] = {
        {UnwritableDir::Fault::ReadOnly, ERAR_ECREATE, ""},
        {UnwritableDir::Fault::NoSpace, ERAR_EWRITE, ": No space left on device\n"},
        {UnwritableDir::Fault::NotAFolder, ERAR_ECREATE, ""},
    };
    for (const Case& c : cases) {
        // Each case needs target to be a folder again; create_directory leaves an existing folder
        // as it is.
        std::filesystem::create_directory(target);
        UnwritableDir unwritable(target, c.fault);
        // When this fault cannot be set up here, the case is skipped rather than failed.
        if (!unwritable.ready()) continue;
        RarxResult out = runRarx({"x", arc, target});
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.out, "FAILED\ta.txt\n");
        // rfind with position 0 tests for a prefix: only the start of the message is fixed, and
        // the system's wording after "cannot " depends on the fault.
        EXPECT_EQ(out.err.rfind("rarx: " + arc + ": a.txt: cannot ", 0), 0u) << out.err;
        if (!c.reason.empty()) {
            EXPECT_TRUE(out.err.ends_with(c.reason)) << out.err;
        }
        // b.txt appears nowhere in the error text, so no entry after the first was attempted.
        EXPECT_EQ(out.err.find("b.txt"), std::string::npos) << out.err;
    }
}

TEST_F(Rarx, EncryptedHeadersTakeThePasswordFirst) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.headerPassword = "right";
    layout.entries = {{.name = "a.txt", .data = "alpha"}};
    std::string arc = writeArchive(dir / "t.rar", layout).front();

    // Listing needs the headers decrypted, so a wrong password fails before any entry is named.
    RarxResult wrong = runRarx({"l", "-p", "wrong", arc});
    EXPECT_EQ(wrong.status, ERAR_WRONG_PASSWORD);
    // The first header after the signature and the encryption header is the one the password opens.
    EXPECT_EQ(wrong.err, "rarx: " + arc + ": header at offset 46: wrong password\n");

    // The password may come after the archive, glued or as a long option.
    for (const char* option : {"-pright", "--password=right"}) {
        // Both spellings come after the archive and the target folder, and each run must still
        // extract alpha into out/a.txt.
        RarxResult right = runRarx({"x", arc, dir / "out", option});
        EXPECT_EQ(right.status, 0) << right.err;
        EXPECT_EQ(right.out, "OK\ta.txt\n");
        EXPECT_EQ(readFile(dir / "out/a.txt"), "alpha");
    }
}

// What onTerminal gathers: everything the child wrote, its exit code (-1 if it did not exit
// normally or never started), and how many answers were typed.
struct TerminalRun {
    std::string seen;  // all the terminal showed
    int status = -1;
    int prompts = 0;
};

// Runs rarx with these arguments on a terminal of its own (script(1)'s); `answer` and a newline are
// typed each time a password prompt has been seen.
TerminalRun onTerminal(const std::vector<std::string>& args, const std::string& answer) {
    TerminalRun run;
    int toTerminal[2], fromTerminal[2];
    // If a pipe cannot be made, the run comes back empty with status -1.
    if (pipe(toTerminal) != 0 || pipe(fromTerminal) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads what the test writes into toTerminal; its output and error both go into
    // fromTerminal, so seen holds them interleaved as on a screen.
    posix_spawn_file_actions_adddup2(&actions, toTerminal[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromTerminal[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fromTerminal[1], 2);
    // After the dup2s the child closes all four original ends, keeping only 0, 1 and 2. Otherwise
    // a stray write end of fromTerminal would stay open and the read loop below would never reach
    // end of file.
    for (int fd : {toTerminal[0], toTerminal[1], fromTerminal[0], fromTerminal[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::string command = shellWord(ZANDRI_RARX);
    for (const std::string& a : args) command += " " + shellWord(a);
    // script -q -e -c runs the command on a new pseudo-terminal, relays the typed answers to it,
    // returns the command's exit status, and sends its typescript to /dev/null.
    const char* argv[] = {"script", "-qec", command.c_str(), "/dev/null", nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "script", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends, so its read ends once script and rarx have exited.
    close(toTerminal[0]);
    close(fromTerminal[1]);
    if (spawned == 0) {
        const std::string typed = answer + "\n";
        char buf[4096];
        // Reads until end of file, and after each chunk recounts every "Password for " in all
        // output so far. A prompt split across two reads is counted only once complete: if one
        // read ends with "Pass" and the next brings the rest, the count moves from 0 to 1 only
        // then.
        for (ssize_t n; (n = read(fromTerminal[0], buf, sizeof buf)) > 0;) {
            run.seen.append(buf, static_cast<std::size_t>(n));
            std::size_t at = 0;
            int prompts = 0;
            while ((at = run.seen.find("Password for ", at)) != std::string::npos) ++prompts, ++at;
            for (; run.prompts < prompts; ++run.prompts)
                if (write(toTerminal[1], typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) break;
        }
        int status = 0;
        // The status is kept only on a normal exit.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    close(toTerminal[1]);
    close(fromTerminal[0]);
    return run;
}

// On a terminal an encrypted entry without -p asks for the password, once, without echo; so do
// encrypted headers, unless -p gave it.
TEST_F(Rarx, PasswordIsAskedForOnATerminal) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "plain.txt", .data = "p"},
                      {.name = "one.txt", .data = "1", .password = "typed"},
                      {.name = "two.txt", .data = "2", .password = "typed"}};
    const std::string entries = writeArchive(dir / "entries.rar", layout).front();
    // The same layout is reused with encrypted headers and one plain entry.
    layout.headerPassword = "typed";
    layout.entries = {{.name = "a.txt", .data = "a"}};
    const std::string headers = writeArchive(dir / "headers.rar", layout).front();

    // Two encrypted entries get a single prompt: the typed password serves both.
    TerminalRun asked = onTerminal({"t", entries}, "typed");
    EXPECT_EQ(asked.status, 0) << asked.seen;
    EXPECT_EQ(asked.prompts, 1) << asked.seen;
    EXPECT_NE(asked.seen.find("Password for " + entries + ": "), std::string::npos) << asked.seen;
    // The terminal shows typed input unless rarx turns echo off, so the answer appearing anywhere
    // in seen means it was echoed.
    EXPECT_EQ(asked.seen.find("typed"), std::string::npos) << "the password was echoed:\n" << asked.seen;
    EXPECT_NE(asked.seen.find("OK\tone.txt"), std::string::npos) << asked.seen;
    EXPECT_NE(asked.seen.find("OK\ttwo.txt"), std::string::npos) << asked.seen;

    TerminalRun header = onTerminal({"l", headers}, "typed");
    EXPECT_EQ(header.status, 0) << header.seen;
    EXPECT_EQ(header.prompts, 1) << header.seen;
    // The typed answer is deliberately wrong: success with no prompt shows that -ptyped was the
    // password used.
    TerminalRun given = onTerminal({"l", headers, "-ptyped"}, "wrong");
    EXPECT_EQ(given.status, 0) << given.seen;
    EXPECT_EQ(given.prompts, 0) << given.seen;
}

// OpenSSL's library is loaded by the first encrypted entry, not with the program.
TEST_F(Rarx, LoadsTheCryptoLibraryOnlyForEncryptedData) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "plain.txt", .data = "open"}};
    const std::string plain = writeArchive(dir / "plain.rar", layout).front();
    layout.entries = {{.name = "secret.txt", .data = "hidden", .password = "right"}};
    const std::string locked = writeArchive(dir / "locked.rar", layout).front();

    // The loader names every library it maps.
    RarxResult open = runRarx({"t", plain}, "LD_DEBUG=files");
    EXPECT_EQ(open.status, 0) << open.err;
    // Loader messages go to standard error, which runRarx keeps apart; a plain archive must not
    // bring libcrypto in.
    EXPECT_EQ(open.err.find("libcrypto"), std::string::npos) << open.err;
    RarxResult secret = runRarx({"t", "-p", "right", locked}, "LD_DEBUG=files");
    EXPECT_EQ(secret.status, 0) << secret.err;
    EXPECT_NE(secret.err.find("libcrypto"), std::string::npos);
    EXPECT_EQ(secret.out, "OK\tsecret.txt\n");
}

// Without a usable libcrypto an encrypted entry fails with a code and the reason, and nothing is written.
TEST_F(Rarx, EncryptedDataWithoutTheCryptoLibraryFailsClearly) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "secret.txt", .data = "hidden", .password = "right"}};
    const std::string locked = writeArchive(dir / "locked.rar", layout).front();
    // The loader takes this folder's libcrypto first, and it is no library.
    writeFile(dir / ("libcrypto.so." + std::to_string(OPENSSL_SHLIB_VERSION)), "not a library");

    // OPENSSL_SHLIB_VERSION gives the soname suffix rarx asks for, so the fake file in dir is
    // found first. The path is quoted because runRarx puts environment before the command
    // unquoted.
    RarxResult r = runRarx({"x", "-p", "right", locked, dir / "out"}, "LD_LIBRARY_PATH=" + shellWord(dir.path()));
    EXPECT_EQ(r.status, ERAR_UNKNOWN) << r.err;
    EXPECT_NE(r.err.find("cannot load libcrypto"), std::string::npos) << r.err;
    // The failure comes before any byte of secret.txt is written.
    EXPECT_FALSE(exists(dir / "out/secret.txt"));
}

// Each failure as a user meets it: the exit status, and a message that says what to do.
TEST_F(Rarx, MessagesSayWhatFailedAndWhy) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "a.txt", .data = "abc"}};
    const std::string good = writeArchive(dir / "good.rar", layout).front();
    layout.entries = {{.name = "secret.txt", .data = "hidden", .password = "pw"}, {.name = "b.txt", .data = "b"}};
    const std::string locked = writeArchive(dir / "locked.rar", layout).front();
    layout.entries = {{.name = "../evil.txt", .data = "x"}, {.name = "fine.txt", .data = "y"}};
    const std::string climbing = writeArchive(dir / "climbing.rar", layout).front();
    std::string damaged = readFile(good);
    damaged[8] = static_cast<char>(damaged[8] ^ 0xFF);  // the main header's checksum (after the 8-byte signature)
    // The damaged copy gets its own name, so good.rar stays intact for the other cases.
    writeFile(dir / "damaged.rar", damaged);
    // An empty regular file, given where the target folder belongs.
    writeFile(dir / "a-file", "");

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string err;  // a part of standard error
    };
    // Each case pairs an exit status with a piece of standard error that must appear. Usage
    // mistakes exit with 2, a pattern that matches nothing with 3, and archive and entry failures
    // with their ERAR codes.
    const Case cases[] = {
        {"missing archive", {"l", dir / "none.rar"}, ERAR_EOPEN,
         "rarx: " + dir / "none.rar" + ": cannot open " + dir / "none.rar" + ": No such file or directory\n"},
        {"a folder as archive", {"t", dir.path()}, ERAR_EOPEN, ": Is a directory\n"},
        {"damaged main header", {"l", dir / "damaged.rar"}, ERAR_BAD_DATA, "header at offset 8: header checksum"},
        {"unknown short option", {"x", "-y", good}, 2, "rarx: unknown option -y\nusage: rarx"},
        {"unknown long option", {"l", good, "--yes"}, 2, "rarx: unknown option --yes\n"},
        {"flag with a value", {"l", good, "--verbose=1"}, 2, "option --verbose takes no value"},
        {"option without its value", {"l", good, "--exclude"}, 2, "option --exclude needs a value"},
        {"unknown command", {"q", good}, 2, "rarx: unknown command q\n"},
        {"no archive", {"l"}, 2, "usage: rarx"},
        {"bad thread count", {"t", good, "-mt", "0"}, 2, "the thread count is 1 to 64, not 0"},
        {"pattern where the folder belongs", {"x", good, "*.txt"}, 2, "*.txt is a pattern where the folder belongs"},
        {"-C for another command", {"t", good, "-C", dir.path()}, 2, "-C is for x only"},
        {"encrypted entry without a password", {"t", locked}, ERAR_BAD_DATA,
         "rarx: " + locked + ": secret.txt: encrypted: give the password with -p\n"},
        {"a name that climbs out", {"x", climbing, dir / "out"}, ERAR_ECREATE, "../evil.txt"},
        {"a folder that is a file", {"x", good, dir / "a-file"}, ERAR_ECREATE, "a.txt"},
        {"a pattern that matches nothing", {"t", good, "nothing*"}, 3, "rarx: " + good + ": nothing*: no entry matches\n"},
    };
    // Each case is a separate process. The climbing case extracts into dir/out, which the checks
    // after the loop inspect.
    for (const Case& c : cases) {
        RarxResult r = runRarx(c.args);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << "\n" << r.err;
    }
    // The entries after the refused one are still made, and nothing lands outside.
    EXPECT_EQ(readFile(dir / "out/fine.txt"), "y");
    // ../evil.txt, taken relative to dir/out, would have landed directly in dir.
    EXPECT_FALSE(exists(dir / "evil.txt"));
    // A kept run goes on: the plain entry after the encrypted one was tested.
    EXPECT_EQ(runRarx({"t", locked}).out, "FAILED\tsecret.txt\nOK\tb.txt\n");
}

TEST_F(Rarx, OptionsStandAnywhereAndDoubleDashEndsThem) {
    ArchiveLayout layout;
    layout.format = Format::Rar4;
    layout.entries = {{.name = "-k", .data = "dash"}, {.name = "a.txt", .data = "a"}};
    const std::string arc = writeArchive(dir / "t.rar", layout).front();
    // --verbose comes before the command, and -- makes the following -k a name to match rather
    // than the -k option.
    RarxResult r = runRarx({"--verbose", "l", arc, "--", "-k"}, "TZ=UTC");
    EXPECT_EQ(r.status, 0) << r.err;
    // The verbose line ends in a space and the name. Only the entry named -k was selected, so
    // a.txt is absent.
    EXPECT_NE(r.out.find(" -k\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("a.txt"), std::string::npos) << r.out;
}

// Every command, option and exit code is in --help and in the manual page.
TEST_F(Rarx, HelpAndManualPageTellEverything) {
    RarxResult help = runRarx({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(runRarx({"-h"}).out, help.out);
    // The manual page is read from the source tree; an empty read means it is missing.
    const std::string manual = readFile(std::string(ZANDRI_SOURCE_DIR) + "/unrar/rarx/rarx.1");
    ASSERT_FALSE(manual.empty());
    // The manual page writes a dash as \-.
    auto inManual = [&](std::string word) {
        // Each dash becomes \- and the search resumes two places on, past the inserted pair, so
        // that dash is not found again: --help becomes \-\-help.
        for (std::size_t at = 0; (at = word.find('-', at)) != std::string::npos; at += 2) word.replace(at, 1, "\\-");
        return manual.find(word) != std::string::npos;
    };
    const char* words[] = {"rarx l|t|p ARCHIVE", "rarx x ARCHIVE [DIR]", "--password=", "--exclude=", "--directory=",
                           "--keep-old-files", "--keep-newer-files", "--overwrite", "--verbose", "--threads=",
                           "--help", "--version", "-mt", "-C", "-k", "-v", "-p"};
    for (const char* w : words) {
        EXPECT_NE(help.out.find(w), std::string::npos) << w;
        // Only the option words are looked up in the manual; the two usage lines are checked in
        // --help alone.
        if (std::string(w).starts_with("-")) {
            EXPECT_TRUE(inManual(w)) << w;
        }
    }
    // Each command must start its own line in --help, indented by two spaces.
    for (const char* command : {"\n  l ", "\n  t ", "\n  x ", "\n  p "}) EXPECT_NE(help.out.find(command), std::string::npos);
    for (int code : {0, 1, 2, 3, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22}) {
        // In --help a code must stand between a space and two spaces. In the manual only the
        // digits are sought, so a 1 inside 11 also counts.
        EXPECT_NE(help.out.find(" " + std::to_string(code) + "  "), std::string::npos) << code;
        EXPECT_NE(manual.find(std::to_string(code)), std::string::npos) << code;
    }
}

TEST_F(Rarx, VersionNamesRarxAndTheLibrary) {
    RarxResult r = runRarx({"--version"});
    EXPECT_EQ(r.status, 0);
    // The library part is whatever RARLibraryVersion reports, so the check follows the linked
    // library.
    EXPECT_EQ(r.out, std::string("rarx (Zandri Installer) ") + ZANDRI_VERSION + "\nlibzandri-unrar " +
                         RARLibraryVersion() + "\n");
}

// The completion as bash runs it: commands first, then archives, then for x a folder.
TEST_F(Rarx, BashCompletionOffersCommandsOptionsAndArchives) {
    // The test needs the bash-completion framework, and is skipped where it is absent.
    const std::string framework = "/usr/share/bash-completion/bash_completion";
    if (!exists(framework)) GTEST_SKIP() << "bash-completion is not installed";
    writeFile(dir / "set.rar", "");
    writeFile(dir / "notes.txt", "");
    ASSERT_EQ(mkdir((dir / "target").c_str(), 0755), 0);
    // Writes a script that sources the framework and rarx's completion, moves into dir so names
    // come out relative, sets the variables bash sets for a completion, calls _rarx, and prints
    // COMPREPLY sorted, one per line.
    auto complete = [&](const std::string& line) {
        const std::string script = dir / "complete.sh";
        // A line ending in a space gets an extra empty word: "rarx " gives COMP_WORDS (rarx, "")
        // and COMP_CWORD 1, so the word being completed is a new, empty one.
        writeFile(script, "source " + framework + "\nsource " + std::string(ZANDRI_SOURCE_DIR) +
                              "/unrar/rarx/rarx.bash-completion\ncd " + shellWord(dir.path()) +
                              "\nCOMP_LINE=" + shellWord(line) + "\nread -ra COMP_WORDS <<< \"$COMP_LINE\"\n" +
                              "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n" +
                              "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\nCOMP_POINT=${#COMP_LINE}\n_rarx\n" +
                              "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n");
        // 2>&1 puts bash's own errors into the captured text, so a broken script fails the
        // comparison instead of going unseen.
        FILE* p = popen(("bash " + shellWord(script) + " 2>&1").c_str(), "r");
        std::string out;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
        return out;
    };
    EXPECT_EQ(complete("rarx "), "l\np\nt\nx\n");
    // For x, archives and folders are offered but not notes.txt. Once the archive is given, only
    // the folder remains.
    EXPECT_EQ(complete("rarx x "), "set.rar\ntarget\n");
    EXPECT_EQ(complete("rarx x set.rar "), "target\n");
    // An option prefix completes to the one long option it begins.
    EXPECT_EQ(complete("rarx l set.rar --keep-n"), "--keep-newer-files\n");
}

}  // namespace
