#include "libcrypto.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace unrar::crypt {

namespace {

#define UNRAR_STRING(x) #x
#define UNRAR_SONAME(version) "libcrypto.so." UNRAR_STRING(version)
// The library of the headers built against.
constexpr char kSoname[] = UNRAR_SONAME(OPENSSL_SHLIB_VERSION);

LibCrypto load() {
    void* lib = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) throw std::runtime_error(std::string("cannot load ") + kSoname + ": " + dlerror());
    LibCrypto calls;
#define UNRAR_LIBCRYPTO_RESOLVE(name)                                       \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(lib, #name)); \
    if (calls.name == nullptr) throw std::runtime_error(std::string(kSoname) + " lacks " #name);
    UNRAR_LIBCRYPTO_CALLS(UNRAR_LIBCRYPTO_RESOLVE)
#undef UNRAR_LIBCRYPTO_RESOLVE
    // The library stays loaded for the rest of the process.
    return calls;
}

}  // namespace

const LibCrypto& libcrypto() {
    static const LibCrypto calls = load();
    return calls;
}

}  // namespace unrar::crypt
