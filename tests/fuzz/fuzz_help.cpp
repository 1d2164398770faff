// --help of the libFuzzer programs: libFuzzer takes only "-flag=value" and passes over anything that
// starts with "--", so without this a harness asked for its usage would start fuzzing instead.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    char** args = *argv;
    if (*argc >= 2 && (std::strcmp(args[1], "--help") == 0 || std::strcmp(args[1], "-h") == 0)) {
        std::printf(
            "usage: %s [-flag=value ...] [CORPUS_DIR ... | INPUT ...]\n"
            "Fuzzes the RAR library from the inputs of the folders named (new ones go into the first),\n"
            "or runs the inputs named once. -help=1 lists libFuzzer's flags; scripts/fuzz runs all.\n",
            std::filesystem::path(args[0]).filename().c_str());
        std::exit(0);
    }
    return 0;
}
