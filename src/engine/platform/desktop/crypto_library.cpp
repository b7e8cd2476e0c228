/*
 * Opens libcrypto at run time and fills one static table with the addresses of the calls it needs.
 * Get runs Load once through a static local, so a failure is kept as well and is not tried again.
 */
#include "engine/platform/desktop/crypto_library.h"

#include <atomic>

#include "engine/platform/desktop/shared_library.h"

namespace engine {
namespace {

// The soname of OpenSSL 3's libcrypto, the ABI evp.h describes.
constexpr const char* LIBRARY_NAME = "libcrypto.so.3";

std::atomic<bool> loaded{false};

Result<const CryptoLibrary*> Load() {
    Result<SharedLibrary> library = SharedLibrary::Open(LIBRARY_NAME);
    if (!library) return Error{"crypto: " + library.error()};
    static CryptoLibrary table;
    library->Resolve("EVP_CIPHER_CTX_new", table.cipherContextNew);
    library->Resolve("EVP_CIPHER_CTX_free", table.cipherContextFree);
    library->Resolve("EVP_CipherInit_ex", table.cipherInit);
    library->Resolve("EVP_CipherUpdate", table.cipherUpdate);
    library->Resolve("EVP_CipherFinal_ex", table.cipherFinal);
    library->Resolve("EVP_des_ede3_cbc", table.tripleDesCbc);
    // One check after the last lookup covers the whole table: if a call is missing, the table is
    // not handed out and loaded stays false.
    if (Result<void> complete = library->MissingError(); !complete)
        return Error{"crypto: " + complete.error()};
    loaded = true;
    return &table;
}

}  // namespace

Result<const CryptoLibrary*> CryptoLibrary::Get() {
    static const Result<const CryptoLibrary*> library = Load();
    return library;
}

bool CryptoLibrary::IsLoaded() {
    return loaded;
}

}  // namespace engine
