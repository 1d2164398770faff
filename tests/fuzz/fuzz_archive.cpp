// Fuzz harness: the archive listed, then every entry tested, as the installer's component would:
// comments read into its buffers and a password set.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "test_support.h"
#include "unrar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string archive = fuzz::writeInput(data, size);
    rartest::runArchive(archive, RAR_SKIP, "", "password");
    fuzz::resetOutputCap();
    rartest::runArchive(archive, RAR_TEST, "", "password", fuzz::capOutput);
    return 0;
}
