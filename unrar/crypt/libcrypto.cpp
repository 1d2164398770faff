#include "libcrypto.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "os.h"

namespace unrar::crypt {

namespace {

#define UNRAR_STRING(x) #x
#define UNRAR_VERSION(version) UNRAR_STRING(version)

struct Loaded {
    LibCrypto calls;
    std::string error;  // empty when loaded
};

Loaded load() {
    Loaded out;
    // The library of the headers built against.
    const std::string name = os::sharedLibraryName("crypto", UNRAR_VERSION(OPENSSL_SHLIB_VERSION));
    std::string why;
    void* lib = os::loadLibrary(name, why);
    if (lib == nullptr) {
        out.error = "cannot load " + name + ": " + why;
    } else {
#define UNRAR_LIBCRYPTO_RESOLVE(call)                                                             \
    out.calls.call = reinterpret_cast<decltype(out.calls.call)>(os::librarySymbol(lib, #call)); \
    if (out.calls.call == nullptr && out.error.empty()) out.error = name + " lacks " #call;
        UNRAR_LIBCRYPTO_CALLS(UNRAR_LIBCRYPTO_RESOLVE)
#undef UNRAR_LIBCRYPTO_RESOLVE
        // A usable library stays loaded for the rest of the process.
        if (!out.error.empty()) os::unloadLibrary(lib);
    }
    // The C functions return only a code, so the reason is told here, once.
    if (!out.error.empty())
        std::fprintf(stderr, "%s; encrypted archives cannot be read\n", out.error.c_str());
    return out;
}

}  // namespace

const LibCrypto& libcrypto() {
    // Tried once: a library missing now stays missing for this process.
    static const Loaded loaded = load();
    if (!loaded.error.empty()) throw std::runtime_error(loaded.error);
    return loaded.calls;
}

}  // namespace unrar::crypt
