/*
 * Prints what rarx says of itself: the short usage to a stream the caller picks, and the help and
 * version texts to standard output.
 */
#include "help.h"

#include "unrar.h"

namespace rarx {

// Its two usage lines repeat the first lines of printHelp; keep both in step when the command line
// changes. main sends it to standard error after a wrong command line.
void printUsage(std::FILE* to) {
    std::fputs("usage: rarx l|t|p ARCHIVE [PATTERN...] [OPTION...]\n"
               "       rarx x ARCHIVE [DIR] [PATTERN...] [OPTION...]\n"
               "Try 'rarx --help' for more.\n",
               to);
}

// The text states rules kept elsewhere, so change it along with them. The thread range 1 to 64 is
// checked by threadCount. The rule that a third word of x is a folder unless -C is given, and the
// refusal of a wildcard there, live in positional. Exit statuses 0 to 3 repeat exit_codes.h, while
// the others describe the library's codes, which status returns unchanged; the first failure wins
// because fail records only when failure_ is still 0. The options listed must match Parser's
// shortOption and longOption.
void printHelp() {
    std::fputs(
        "usage: rarx l|t|p ARCHIVE [PATTERN...] [OPTION...]\n"
        "       rarx x ARCHIVE [DIR] [PATTERN...] [OPTION...]\n"
        "Lists, tests or extracts a RAR archive (RAR 1.5 to 5.0). ARCHIVE may name any volume of a\n"
        "set: the run starts at the set's first volume.\n"
        "\n"
        "Commands:\n"
        "  l   list the entries, one line each: size, CRC-32 (- when the archive keeps none or\n"
        "      keeps it keyed with the password) and name\n"
        "  t   test the entries: OK or FAILED and the name, one line each\n"
        "  x   extract the entries below DIR (default: the current directory), made when missing;\n"
        "      OK, FAILED or KEPT and the name, one line each\n"
        "  p   write the entries' data to standard output, nothing else\n"
        "\n"
        "Entries: with PATTERNs, only the entries that match one of them. A pattern matches the\n"
        "whole name (* ? [...] as in the shell, * also across /) or a folder above it, so a\n"
        "folder's name takes everything below it. Names in the output have control characters\n"
        "escaped (\\n, \\033) and backslashes doubled.\n"
        "\n"
        "Options (before or after the archive; -- ends them):\n"
        "  -p PASSWORD, -pPASSWORD, --password=PASSWORD\n"
        "                        the password of encrypted entries and headers\n"
        "  -p, --password        ask for the password on the terminal (else read a line of\n"
        "                        standard input); encrypted headers and entries ask for it on a\n"
        "                        terminal without -p too\n"
        "  --exclude=PATTERN     leave out the entries that match PATTERN, in any folder\n"
        "                        (repeatable)\n"
        "  -C DIR, --directory=DIR\n"
        "                        x: extract below DIR; every word after ARCHIVE is a pattern\n"
        "  -k, --keep-old-files  x: never replace an existing file; each is reported\n"
        "  --keep-newer-files    x: replace an existing file only with a newer entry\n"
        "  --overwrite           x: replace existing files (the default)\n"
        "  -v, --verbose         l: a table for people: attributes, size, packed size, ratio,\n"
        "                        modification time (local), method, marks (d directory,\n"
        "                        s solid, e encrypted, v split across volumes, l link), name;\n"
        "                        then the totals and the archive comment\n"
        "  -mt N, --threads=N    the threads that decode RAR 5 data, 1 to 64 (the library uses\n"
        "                        at most 2; default: ZANDRI_UNRAR_THREADS, else 2 on a machine\n"
        "                        of more than one core)\n"
        "  -h, --help            this text\n"
        "  -V, --version         the versions of rarx and of the library\n"
        "\n"
        "Exit status:\n"
        "   0  every entry done\n"
        "   1  x: some existing files were kept (-k, --keep-newer-files)\n"
        "   2  the command line is wrong\n"
        "   3  a PATTERN matched no entry\n"
        "  11  not enough memory            16  an entry could not be created\n"
        "  12  damaged data or header       17  an archive file could not be closed\n"
        "  13  not a RAR archive            18  an archive file could not be read\n"
        "  14  a format this library lacks  19  a file could not be written\n"
        "  15  an archive or volume could   21  another failure\n"
        "      not be opened                22  wrong password\n"
        "With several failures, the status is the first one's.\n"
        "\n"
        "With a password, each RAR 5 encrypted entry that has a salt of its own costs a key\n"
        "derivation of up to 2^24 rounds, some 10-20 s of CPU for each; an archive can ask for\n"
        "that on every entry, so such a run may take minutes. Ctrl-C stops it.\n",
        stdout);
}

// The program's version comes from the ZANDRI_VERSION macro; the library's version is the string
// it reports at run time.
void printVersion() {
    std::printf("rarx (Zandri Installer) %s\nlibzandri-unrar %s\n", ZANDRI_VERSION, RARLibraryVersion());
}

}  // namespace rarx
