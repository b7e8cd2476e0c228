#pragma once

#include <openssl/evp.h>

#include "engine/base/result.h"

namespace engine {

// libcrypto, loaded the first time a cipher the game does not carry itself is needed (the game
// server's triple-DES packets) rather than linked: an offline run then never maps or initialises
// OpenSSL. Once loaded it stays loaded until the process ends.
//
// Only the calls the game makes are resolved; each has the type of its declaration in evp.h.
struct CryptoLibrary {
    decltype(&::EVP_CIPHER_CTX_new) cipherContextNew = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) cipherContextFree = nullptr;
    decltype(&::EVP_CipherInit_ex) cipherInit = nullptr;
    decltype(&::EVP_CipherUpdate) cipherUpdate = nullptr;
    decltype(&::EVP_CipherFinal_ex) cipherFinal = nullptr;
    decltype(&::EVP_des_ede3_cbc) tripleDesCbc = nullptr;

    // Loads libcrypto on the first call (from any thread; later calls wait for the first); every
    // call answers the same table, or the same error naming the library when it or one of its
    // calls is missing.
    static Result<const CryptoLibrary*> Get();

    // Whether libcrypto has been loaded by this process, for tests and the start-up measurements.
    static bool IsLoaded();
};

}  // namespace engine
