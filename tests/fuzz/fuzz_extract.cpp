// Fuzz harness: the archive extracted into a fresh target, as the installer does, then checked:
// nothing beside the target changed, nothing in it leads or copies out of it, and no descriptor
// stays open.
#include <cstddef>
#include <cstdint>

#include "extraction_sandbox.h"
#include "fuzz_support.h"
#include "test_support.h"
#include "unrar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ExtractionSandbox box;
    std::string archive = fuzz::writeInput(data, size);
    const std::string& target = box.prepare();
    int descriptors = fuzz::openDescriptors();
    fuzz::resetOutputCap();
    rartest::runArchive(archive, RAR_EXTRACT, target, "password", fuzz::capOutput);
    if (fuzz::openDescriptors() != descriptors) fuzz::fail("a descriptor stayed open");
    box.check();
    return 0;
}
