// The command line of rarx, read into Options.
#include "options.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

namespace rarx {

namespace {

// The error_code overload never throws: a path it cannot check counts as not existing.
bool exists(const char* path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// 1 to 64; 0 when `s` is not such a count.
int threadCount(const std::string& s) {
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && n >= 1 && n <= 64 ? static_cast<int>(n) : 0;
}

bool hasWildcard(std::string_view s) { return s.find_first_of("*?[") != std::string_view::npos; }

// Walks argv with i_, which value and -p may move past an option's value. Words that are not
// options are collected in order for positional.
class Parser {
public:
    Parser(int argc, char** argv, Options& o, std::string& error) : argc_(argc), argv_(argv), o_(o), error_(error) {}

    Parsed run() {
        bool optionsEnded = false;
        for (i_ = 1; i_ < argc_; ++i_) {
            std::string_view arg = argv_[i_];
            // A lone "-", any word not starting with '-', and everything after "--" all count as
            // words.
            if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
                words_.emplace_back(arg);
                continue;
            }
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            // A returned Parsed ends the parse at once, so the first of help, version or an error
            // wins. For example, "rarx -h --bogus" prints the help.
            std::optional<Parsed> end = arg.starts_with("--") ? longOption(arg.substr(2)) : shortOption(arg.substr(1));
            if (end) return *end;
        }
        return positional();
    }

private:
    Parsed usage(std::string message) {
        error_ = std::move(message);
        return Parsed::Usage;
    }

    // The value of an option that needs one: glued on, or the next argument.
    std::optional<std::string> value(std::string_view glued, std::string_view name) {
        // A glued value comes first ("-C/tmp", "--directory=/tmp"). Otherwise the next argument is
        // taken even when it starts with '-'. When nothing is left, error_ is set and nullopt
        // returned, and callers turn that into Parsed::Usage.
        if (!glued.empty()) return std::string(glued);
        if (i_ + 1 < argc_) return std::string(argv_[++i_]);
        error_ = "option " + std::string(name) + " needs a value";
        return std::nullopt;
    }

    std::optional<Parsed> shortOption(std::string_view s) {
        if (s == "h") return Parsed::Help;
        if (s == "V") return Parsed::Version;
        if (s == "v") {
            o_.verbose = true;
            return std::nullopt;
        }
        if (s == "k") {
            o_.existing = Existing::Keep;
            return std::nullopt;
        }
        if (s.starts_with("mt")) return threads(s.substr(2), "-mt");
        if (s.starts_with("C")) return directoryOption(s.substr(1), "-C");
        // "-pSECRET" is glued. "rarx t -p secret a.rar" takes secret as the password when nothing
        // on disk has that name, while "rarx t -p a.rar" asks, since a.rar exists.
        if (s.starts_with("p")) {
            o_.havePassword = true;
            if (s.size() > 1) {
                o_.password = std::string(s.substr(1));
            } else if (i_ + 1 < argc_ && argv_[i_ + 1][0] != '-' && !exists(argv_[i_ + 1])) {
                // A word that names nothing on disk is the password; the archive or a folder is not.
                o_.password = argv_[++i_];
            } else {
                o_.askPassword = true;
            }
            return std::nullopt;
        }
        return usage("unknown option -" + std::string(s));
    }

    std::optional<Parsed> longOption(std::string_view s) {
        // Splits at the first '=': "--threads=4" gives name threads and rest "4". Without '=',
        // glued is false and value takes the next argument. "--password=" is glued, with an empty
        // password.
        std::string_view name = s.substr(0, s.find('='));
        const bool glued = name.size() < s.size();
        std::string_view rest = glued ? s.substr(name.size() + 1) : std::string_view();
        // Rejects a value on a plain flag, such as "--verbose=1".
        auto flag = [&](auto set) -> std::optional<Parsed> {
            if (glued) return usage("option --" + std::string(name) + " takes no value");
            set();
            return std::nullopt;
        };
        // When flag returns nullopt (no value given), value_or turns it into Help; a usage error
        // passes through unchanged.
        if (name == "help") return flag([] {}).value_or(Parsed::Help);
        if (name == "version") return flag([] {}).value_or(Parsed::Version);
        if (name == "verbose") return flag([&] { o_.verbose = true; });
        if (name == "keep-old-files") return flag([&] { o_.existing = Existing::Keep; });
        if (name == "keep-newer-files") return flag([&] { o_.existing = Existing::KeepNewer; });
        if (name == "overwrite") return flag([&] { o_.existing = Existing::Replace; });
        if (name == "threads") return threads(rest, "--threads");
        if (name == "directory") return directoryOption(rest, "--directory");
        if (name == "exclude") {
            std::optional<std::string> v = value(rest, "--exclude");
            if (!v) return Parsed::Usage;
            o_.excludes.push_back(*v);
            return std::nullopt;
        }
        // Unlike -p, "--password" without '=' never takes the next argument; it always asks.
        if (name == "password") {
            o_.havePassword = true;
            if (glued)
                o_.password = std::string(rest);
            else
                o_.askPassword = true;
            return std::nullopt;
        }
        return usage("unknown option --" + std::string(name));
    }

    std::optional<Parsed> threads(std::string_view glued, std::string_view name) {
        std::optional<std::string> v = value(glued, name);
        if (!v) return Parsed::Usage;
        o_.threads = threadCount(*v);
        // threadCount's 0 marks a bad count, and the message quotes what was given.
        if (o_.threads == 0) return usage(std::string(name) + ": the thread count is 1 to 64, not " + *v);
        return std::nullopt;
    }

    std::optional<Parsed> directoryOption(std::string_view glued, std::string_view name) {
        std::optional<std::string> v = value(glued, name);
        if (!v) return Parsed::Usage;
        o_.directory = *v;
        // Tells positional not to take a third word as the folder, and lets it refuse -C for other
        // commands.
        directoryGiven_ = true;
        return std::nullopt;
    }

    // words_[0] is the command and words_[1] the archive. For x without -C, words_[2] is the
    // folder; the rest are patterns. For example, "rarx x a.rar out *.txt" extracts below out with
    // the pattern *.txt. An empty message makes main print only the usage.
    Parsed positional() {
        if (words_.empty()) return usage("");
        const std::string& command = words_[0];
        if (command == "l")
            o_.command = Command::List;
        else if (command == "t")
            o_.command = Command::Test;
        else if (command == "x")
            o_.command = Command::Extract;
        else if (command == "p")
            o_.command = Command::Print;
        else
            return usage("unknown command " + command);
        if (words_.size() < 2) return usage("");
        o_.archive = words_[1];
        std::size_t next = 2;
        // "rarx x a.rar" alone leaves the folder empty, and the run then passes no destination.
        if (o_.command == Command::Extract && !directoryGiven_ && words_.size() > 2) {
            // A wildcard where the folder belongs is a pattern meant without a folder: no folder of
            // that name is made.
            if (hasWildcard(words_[2]) && !isDirectory(words_[2]))
                return usage(words_[2] + " is a pattern where the folder belongs: name the folder first (. for "
                                         "the current one) or give it with -C");
            o_.directory = words_[2];
            next = 3;
        } else if (o_.command != Command::Extract && directoryGiven_) {
            return usage("-C is for x only");
        }
        o_.patterns.assign(words_.begin() + static_cast<std::ptrdiff_t>(next), words_.end());
        return Parsed::Run;
    }

    int argc_;
    char** argv_;
    Options& o_;
    std::string& error_;
    int i_ = 1;
    std::vector<std::string> words_;
    bool directoryGiven_ = false;
};

}  // namespace

// The error is cleared first, so a message left over from the caller never shows. The Parser
// writes straight into options and error.
Parsed parseOptions(int argc, char** argv, Options& options, std::string& error) {
    error.clear();
    return Parser(argc, argv, options, error).run();
}

}  // namespace rarx
