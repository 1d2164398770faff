#include "libcrypto.h"

#include <dlfcn.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace unrar::crypt {

namespace {

#define UNRAR_STRING(x) #x
#define UNRAR_SONAME(version) "libcrypto.so." UNRAR_STRING(version)
// The library of the headers built against.
constexpr char kSoname[] = UNRAR_SONAME(OPENSSL_SHLIB_VERSION);

struct Loaded {
    LibCrypto calls;
    std::string error;  // empty when loaded
};

std::string loadError() {
    const char* why = dlerror();
    return std::string("cannot load ") + kSoname + ": " + (why ? why : "unknown reason");
}

Loaded load() {
    Loaded out;
    void* lib = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        out.error = loadError();
    } else {
#define UNRAR_LIBCRYPTO_RESOLVE(name)                                               \
    out.calls.name = reinterpret_cast<decltype(out.calls.name)>(dlsym(lib, #name)); \
    if (out.calls.name == nullptr && out.error.empty()) out.error = std::string(kSoname) + " lacks " #name;
        UNRAR_LIBCRYPTO_CALLS(UNRAR_LIBCRYPTO_RESOLVE)
#undef UNRAR_LIBCRYPTO_RESOLVE
        // A usable library stays loaded for the rest of the process.
        if (!out.error.empty()) dlclose(lib);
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
