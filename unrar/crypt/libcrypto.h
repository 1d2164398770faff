// OpenSSL's libcrypto, loaded at its first use instead of with the program: a program that opens
// no encrypted archive, and the installer's start-up, never map it.
#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/params.h>

namespace unrar::crypt {

#define UNRAR_LIBCRYPTO_CALLS(X)                                                                          \
    X(CRYPTO_memcmp)                                                                                      \
    X(EVP_CIPHER_CTX_free)                                                                                \
    X(EVP_CIPHER_CTX_new) X(EVP_CIPHER_CTX_set_padding) X(EVP_DecryptInit_ex) X(EVP_DecryptUpdate)        \
        X(EVP_aes_128_cbc) X(EVP_aes_256_cbc) X(EVP_Digest) X(EVP_DigestFinal_ex) X(EVP_DigestInit_ex)    \
            X(EVP_DigestUpdate) X(EVP_MD_CTX_copy_ex) X(EVP_MD_CTX_free) X(EVP_MD_CTX_new) X(EVP_sha1)    \
                X(EVP_sha256) X(EVP_MAC_CTX_free) X(EVP_MAC_CTX_new) X(EVP_MAC_fetch) X(EVP_MAC_final)    \
                    X(EVP_MAC_free) X(EVP_MAC_init) X(EVP_MAC_update) X(HMAC) X(OSSL_PARAM_construct_end) \
                        X(OSSL_PARAM_construct_utf8_string)

// The library's calls that the engine uses, by their own names.
struct LibCrypto {
#define UNRAR_LIBCRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
    UNRAR_LIBCRYPTO_CALLS(UNRAR_LIBCRYPTO_MEMBER)
#undef UNRAR_LIBCRYPTO_MEMBER
};

// Loads the library on the first call; raises std::runtime_error when it cannot be loaded.
const LibCrypto& libcrypto();

}  // namespace unrar::crypt
